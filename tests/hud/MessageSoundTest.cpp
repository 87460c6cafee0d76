// The message line and the HUD sound player.
#include "HudFixture.h"

namespace bd {
namespace {

using MessageLineTest = test::HudFixture;
using SoundPlayerTest = test::HudFixture;

// The second message arrives at 2 s, so its own clearing is due at 7 s, while the first one's was
// due at 5 s. The checks at 6 s and 7.2 s fall on either side of the later time; a leftover first
// timer would already have blanked the line at 6 s.
TEST_F(MessageLineTest, ALaterTimedMessageRestartsTheCountdown) {
    DisplayMsg* line = messageLine();
    Text* shown = line->msgTxt.get();
    line->displayMsg("Bingo Fuel", 5);
    frames(100);  // 2 s
    line->displayMsg("Lights ON", 5);
    frames(200);  // 6 s: past the first message's clearing time
    EXPECT_EQ(shown->text, "Lights ON");
    frames(60);  // 7.2 s: 5 s after the second
    EXPECT_EQ(shown->text, "");
    EXPECT_EQ(line->lastTimedMsg, "");
}

TEST_F(MessageLineTest, AnUntimedMessageOutlivesAnEarlierTimer) {
    DisplayMsg* line = messageLine();
    line->displayMsg("Trip Reset", 1);
    line->displayMsg("Hello");
    // Two seconds, well past the 1 s timer of the replaced message.
    frames(100);
    EXPECT_EQ(line->msgTxt->text, "Hello");
}

TEST_F(MessageLineTest, AnEmptyMessageClearsAtOnceAndCancelsThePendingClear) {
    DisplayMsg* line = messageLine();
    line->msgTxt->gameObject().setActive(false);
    line->displayQuickMsg("GPS Map ON");
    EXPECT_TRUE(line->msgTxt->gameObject().activeSelf());  // the text is shown
    // The pending clear is looked up by name, so this string must match the one the line schedules
    // it under.
    EXPECT_TRUE(line->isInvoking("timedClearMsg"));
    line->displayMsg("");
    EXPECT_EQ(line->msgTxt->text, "");
    EXPECT_FALSE(line->isInvoking("timedClearMsg"));
}

TEST_F(MessageLineTest, ClassWideShowUsesTheCurrentLineAndShowAllEveryActiveOne) {
    DisplayMsg::show("nobody", 0);  // no line yet: nothing happens
    DisplayMsg* first = messageLine("First");
    DisplayMsg* second = messageLine("Second");
    EXPECT_EQ(DisplayMsg::current, second);
    DisplayMsg::show("Hud Disabled", 5);
    EXPECT_EQ(second->msgTxt->text, "Hud Disabled");
    EXPECT_EQ(first->msgTxt->text, "");
    // Enabled last and then switched off, this line shows that showAll goes by which lines are
    // active now, not by which were ever created.
    DisplayMsg* hidden = messageLine("Hidden");
    hidden->gameObject().setActive(false);
    DisplayMsg::showAll("All", 0);
    EXPECT_EQ(first->msgTxt->text, "All");
    EXPECT_EQ(second->msgTxt->text, "All");
    EXPECT_EQ(hidden->msgTxt->text, "");
}

TEST_F(MessageLineTest, ALineWithoutTextDoesNothing) {
    GameObject* o = world.createObject("Bare");
    auto* line = o->addComponent<DisplayMsg>();
    line->displayMsg("Bingo Fuel", 5);
    // Six seconds, so the 5 s clearing time passes as well; both showing and clearing must cope
    // with the missing text.
    frames(300);
    SUCCEED();
}

// Two mute flags are at work: indexSnd obeys the flag of the player it is called on, while the
// class-wide play obeys the master's. The second player's emptied list shows that the clip is
// looked up in the master's slots.
TEST_F(SoundPlayerTest, SlotsPlayOnTheMasterWithTheCallersMuteFlag) {
    SndPlayer* master = soundPlayer("Master");
    SndPlayer* second = soundPlayer("Second", false);
    EXPECT_EQ(SndPlayer::current, master);  // not a master: it does not take over
    second->mute = true;
    second->indexSnd(3);
    EXPECT_EQ(played(3), 0);
    second->mute = false;
    second->sounds.clear();  // the clip comes from the master
    second->indexSnd(3);
    EXPECT_EQ(played(3), 1);
    bool onMaster = false;
    for (const PlayingVoice& v : mixer().playing()) {
        onMaster |= v.clip == "horn" && v.oneShot;
    }
    EXPECT_TRUE(onMaster);
    master->mute = true;
    SndPlayer::play(7);  // a muted master plays nothing
    EXPECT_EQ(played(7), 0);
}

TEST_F(SoundPlayerTest, TheSecondMasterTakesOverAndClassWideCallsNeedOne) {
    // With no master yet, class-wide calls must return quietly and start nothing.
    SndPlayer::play(1);
    SndPlayer::playClick();
    EXPECT_EQ(mixer().startedClips().size(), 0u);
    SndPlayer* first = soundPlayer("First");
    SndPlayer* second = soundPlayer("Second");
    EXPECT_EQ(SndPlayer::current, second);
    // A player that has lost the master role can still play its click, slot 1. The hover and
    // effect calls below use slots 0 and 2, so each count stays at one.
    first->clickGuiSnd();  // plays on its own source
    SndPlayer::playHover();
    SndPlayer::playEffect();
    EXPECT_EQ(played(1), 1);
    EXPECT_EQ(played(0), 1);
    EXPECT_EQ(played(2), 1);
    SndPlayer::play(99);  // a slot outside the list is skipped
    SndPlayer::play(ClipLibrary::shared().get("crash"), 0.5f);
    ASSERT_FALSE(mixer().startedClips().empty());
    EXPECT_EQ(mixer().startedClips().back().clip, "crash");
    EXPECT_FLOAT_EQ(mixer().startedClips().back().volume, 0.5f);
}

// The index refers to this player's own two-clip list, where 1 is "coin"; played() counts by the
// fixture's slot names, where "coin" is 2. The object is built inactive because enabling it is
// what triggers the sound.
TEST_F(SoundPlayerTest, PlaysItsSlotWhenEnabled) {
    GameObject* o = world.createObject("OnEnable");
    o->setActive(false);
    o->addComponent<AudioSource>()->playOnAwake = false;
    auto* p = o->addComponent<SndPlayer>();
    p->sounds = {ClipLibrary::shared().get("click"), ClipLibrary::shared().get("coin")};
    p->playOnEnable = true;
    p->enableIndex = 1;
    o->setActive(true);
    EXPECT_EQ(played(2), 1);  // "coin"
}

}  // namespace
}  // namespace bd
