// Action lists and their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tools/ActionEvents.h"
#include "tools/DisableEvent.h"

namespace bd {
namespace {

// Records the named messages it receives.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void OnOpen(const std::string& arg) { heard.push_back("OnOpen " + arg); }
    void Trigger() { heard.push_back("Trigger"); }
    // Messages are sent by name, so the methods are registered here under the exact strings the
    // action lists use.
    static void describe(Describe<Listener>& d) {
        d.op("OnOpen", &Listener::OnOpen).op("Trigger", &Listener::Trigger);
    }
};

class ActionListTest : public ::testing::Test {
protected:
    GameObject* obj(const char* name, GameObject* parent = nullptr) {
        return world.createObject(name, parent);
    }
    World world;
};

TEST_F(ActionListTest, RunsItsStepsInOrderAndSkipsWhatIsMissing) {
    GameObject* off = obj("Off");
    GameObject* on = obj("On");
    on->setActive(false);
    GameObject* flip = obj("Flip");
    GameObject* gone = obj("Gone");
    auto* listener = obj("Ear")->addComponent<Listener>();
    auto* ev = obj("Owner")->addComponent<ActionEvents>();
    ev->actions.disableObjs = {off, gone};
    ev->actions.enableObjs = {on};
    ev->actions.toggleObjs = {flip};
    ev->actions.sendTrigger = true;
    // The second target has no component at all, which must not stop the steps that follow.
    ev->actions.triggerTargets = {&listener->gameObject(), obj("Deaf")};
    ev->actions.sendMsg = true;
    ev->actions.stringMsg = "OnOpen";
    ev->actions.argument = "door";
    ev->actions.sendMsgTargets = {&listener->gameObject()};
    // The list still holds this object when it is destroyed. The frame lets the destruction take
    // effect before the list runs, so the step has to pass over an entry that was valid when it
    // was added.
    world.destroy(gone);
    world.runFrame(0.02);  // the destroyed entry reads as empty
    ev->TriggerAction();
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(flip->activeSelf());
    // The order matters as well as the content: the trigger goes out before the named message,
    // whatever order the fields were set in.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Trigger", "OnOpen door"}));
}

// Switching the owner off is the first kind of step in the list, yet the message must still
// arrive. So the owner's own entry is held back until the rest is done, and dropped altogether
// when dontDisableThis is set.
TEST_F(ActionListTest, OwnObjectInTheListGoesOffLastUnlessKept) {
    for (bool keep : {false, true}) {
        GameObject* self = obj("Self");
        auto* listener = obj("Ear")->addComponent<Listener>();
        auto* ev = self->addComponent<ActionEvents>();
        ev->dontDisableThis = keep;
        ev->actions.disableObjs = {self};
        ev->actions.sendMsg = true;
        ev->actions.stringMsg = "OnOpen";
        ev->actions.sendMsgTargets = {&listener->gameObject()};
        ev->TriggerAction();
        EXPECT_EQ(listener->heard.size(), 1u);  // the list finished first
        EXPECT_EQ(self->activeSelf(), keep);
    }
}

TEST_F(ActionListTest, EntryPointsAnswerOnlyInTheirMode) {
    // All four entry points are called for each mode, and runs says how many should answer. All
    // answers none of them, despite its name; each of the last four modes answers just its own.
    struct Case {
        Receiver mode;
        int runs;  // after Trigger, TriggerA, TriggerB, animTrigger
    } cases[] = {{Receiver::All, 0},      {Receiver::None, 0},     {Receiver::Trigger, 1},
                 {Receiver::TriggerA, 1}, {Receiver::TriggerB, 1}, {Receiver::AnimTrigger, 1}};
    for (const Case& c : cases) {
        GameObject* target = obj("Target");
        auto* ev = obj("Owner")->addComponent<ActionEvents>();
        ev->modeReceiver = c.mode;
        // A toggle is used because it shows a second run: two answers would switch the target back
        // on and look like none.
        ev->actions.toggleObjs = {target};
        ev->Trigger();
        ev->TriggerA();
        ev->TriggerB();
        ev->animTrigger();
        EXPECT_EQ(!target->activeSelf(), c.runs == 1) << static_cast<int>(c.mode);
    }
    GameObject* target = obj("Target");
    auto* ev = obj("Direct")->addComponent<ActionEvents>();
    ev->actions.toggleObjs = {target};
    ev->TriggerAction();  // the default mode answers a direct call
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(ActionListTest, RunOnceDisablesTheComponent) {
    GameObject* target = obj("Target");
    auto* ev = obj("Owner")->addComponent<ActionEvents>();
    ev->modeReceiver = Receiver::Trigger;
    ev->runOnce = true;
    ev->actions.toggleObjs = {target};
    ev->Trigger();
    // Without runOnce this second call would toggle the target back on.
    ev->Trigger();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(ev->enabled());
}

// No frame is run, so the message must travel from the first list to the second within the call. A
// list sends Trigger, which a receiver in TriggerA mode does not answer; there the end object
// stays on.
TEST_F(ActionListTest, TriggersChainAcrossObjectsInTheSameFrame) {
    for (Receiver mode : {Receiver::Trigger, Receiver::TriggerA}) {
        GameObject* end = obj("End");
        auto* second = obj("Second")->addComponent<ActionEvents>();
        second->modeReceiver = mode;
        second->actions.disableObjs = {end};
        auto* first = obj("First")->addComponent<ActionEvents>();
        first->actions.sendTrigger = true;
        first->actions.triggerTargets = {&second->gameObject()};
        first->TriggerAction();
        EXPECT_EQ(end->activeSelf(), mode == Receiver::TriggerA);
    }
}

TEST_F(ActionListTest, OnEnableModeRunsWhenSwitchedOn) {
    GameObject* target = obj("Target");
    GameObject* owner = obj("Owner");
    // Switched off before the component is added, so that the mode and the list are in place when
    // the object is switched on.
    owner->setActive(false);
    auto* ev = owner->addComponent<ActionEvents>();
    ev->modeReceiver = Receiver::OnEnable;
    ev->actions.toggleObjs = {target};
    owner->setActive(true);
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(ActionListTest, DisableEventRunsWhenSwitchedOffAndLeavesItselfAlone) {
    GameObject* owner = obj("Owner");
    GameObject* other = obj("Other");
    GameObject* shown = obj("Shown");
    shown->setActive(false);
    auto* ev = owner->addComponent<DisableEvent>();
    // The owner is in its own list. Were that entry carried out, it could interfere with the owner
    // being switched on again below.
    ev->actions.disableObjs = {owner, other};
    ev->actions.enableObjs = {shown};
    owner->setActive(false);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(shown->activeSelf());
    owner->setActive(true);
    EXPECT_TRUE(owner->activeSelf());
    // With isActive off, the second switching off must run nothing, so the other object, put back
    // on first, stays on.
    ev->isActive = false;
    other->setActive(true);
    owner->setActive(false);
    EXPECT_TRUE(other->activeSelf());
}

}  // namespace
}  // namespace bd
