/*
 * Checks game sounds by counting what the mixer reports: its list of started clips serves as a
 * history, its playing voices as what sounds now. The fixture builds one world with two separate
 * outputs, a sound manager with its own source and a bus whose ambiance plays through the bus's
 * source. The playback tests request clips, run frames of 0.02 seconds and compare the counts, so
 * a restart or an unwanted start shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "sound/BusAmbiance.h"
#include "sound/SoundManager.h"

namespace bd::test {
namespace {

class SoundTest : public ::testing::Test {
protected:
    // The closing frame comes after the clips are set, so whatever the components do in their
    // first frame already finds them.
    void SetUp() override {
        world.service<AudioSystem>();
        GameObject* o = world.createObject("SoundManager");
        source = o->addComponent<AudioSource>();
        source->playOnAwake = false;
        sounds = o->addComponent<SoundManager>();
        sounds->clickSound = ClipLibrary::shared().find("click");
        sounds->coinSound = ClipLibrary::shared().find("coin");

        GameObject* bus = world.createObject("Bus");
        cabin = bus->addComponent<AudioSource>();
        cabin->playOnAwake = false;
        // The ambiance sits on a child without a source of its own; the tests watch its effect on
        // the parent's source, cabin.
        GameObject* amb = world.createObject("BusAmbiance", bus);
        ambiance = amb->addComponent<BusAmbiance>();
        ambiance->defaultAmbiance = ClipLibrary::shared().find("murmur");
        ambiance->angryCrowdAmbiance = ClipLibrary::shared().find("angry_crowd");
        world.runFrame(0.02);
    }
    const Mixer& mixer() { return world.service<AudioSystem>().mixer(); }
    // Counts starts, not sounding voices: a clip that has ended still counts. Each comparison adds
    // 1 or 0.
    int started(const std::string& clip) {
        int n = 0;
        for (const StartedClip& c : mixer().startedClips()) n += c.clip == clip;
        return n;
    }
    int playingVoices(const std::string& clip) {
        int n = 0;
        for (const PlayingVoice& v : mixer().playing()) n += v.clip == clip;
        return n;
    }

    World world;
    AudioSource* source = nullptr;
    SoundManager* sounds = nullptr;
    AudioSource* cabin = nullptr;
    BusAmbiance* ambiance = nullptr;
};

TEST_F(SoundTest, PublishesItselfAndFindsItsOutput) {
    EXPECT_EQ(SoundManager::ins, sounds);
    EXPECT_EQ(sounds->audioSource.get(), source);
}

TEST_F(SoundTest, TwoSoundsInOneFrameOverlap) {
    sounds->playSound(sounds->clickSound);
    sounds->playSound(sounds->coinSound);
    world.runFrame(0.02);
    EXPECT_EQ(started("click"), 1);
    EXPECT_EQ(started("coin"), 1);
    EXPECT_EQ(playingVoices("coin"), 1);
}

TEST_F(SoundTest, MissingOutputIsSilentOnceThenFoundAgain) {
    // The request made without an output is dropped, not queued, so the count ends at 1 and not 2.
    // The test never sets audioSource again; the manager finds it by itself.
    sounds->audioSource.reset();
    sounds->playSound(sounds->clickSound);
    world.runFrame(0.02);
    EXPECT_EQ(started("click"), 0);
    sounds->playSound(sounds->clickSound);
    world.runFrame(0.02);
    EXPECT_EQ(started("click"), 1);
}

// Silencing the bus stops its sources below it too and keeps them quiet; the sound manager
// still plays.
TEST_F(SoundTest, ASilencedBusStaysQuiet) {
    GameObject* bus = world.find("Bus");
    auto* engine = world.createObject("Engine", bus)->addComponent<AudioSource>();
    engine->clip = ClipLibrary::shared().find("engine");
    engine->loop = true;
    engine->play();
    ambiance->playDefaultAmbiance();
    world.runFrame(0.02);
    ASSERT_EQ(playingVoices("engine"), 1);
    ASSERT_EQ(playingVoices("murmur"), 1);
    // Checked before another frame runs, so silencing must act at once.
    SoundManager::silence(*bus);
    EXPECT_EQ(playingVoices("engine"), 0);
    EXPECT_EQ(playingVoices("murmur"), 0);
    engine->play();
    ambiance->playDefaultAmbiance();
    world.runFrame(0.02);
    EXPECT_EQ(playingVoices("engine"), 0);
    EXPECT_EQ(playingVoices("murmur"), 0);
    SoundManager::play(&SoundManager::coinSound);
    EXPECT_EQ(playingVoices("coin"), 1);
}

TEST_F(SoundTest, MurmurLoopsAndIsNotRestarted) {
    ambiance->playDefaultAmbiance();
    world.runFrame(0.02);
    EXPECT_TRUE(cabin->isPlaying());
    EXPECT_TRUE(cabin->loop);
    ambiance->playDefaultAmbiance();
    world.runFrame(0.02);
    EXPECT_EQ(started("murmur"), 1);
}

TEST_F(SoundTest, AngryEpisodeEndsInTheMurmurAndIsNotExtended) {
    ambiance->playAngryCrowdAmbiance(3);
    world.runFrame(0.02);
    EXPECT_TRUE(ambiance->crowdAngry);
    EXPECT_EQ(started("angry_crowd"), 1);
    ambiance->playDefaultAmbiance();  // ignored while angry
    // One frame plus these 50 make 1.02 seconds of the 3 asked for. The 105 frames below bring it
    // to 3.12, just past the end; had the request for 10 seconds counted, the crowd would still be
    // angry then.
    for (int i = 0; i < 50; ++i) world.runFrame(0.02);
    ambiance->playAngryCrowdAmbiance(10);  // neither restarts nor extends
    EXPECT_EQ(started("angry_crowd"), 1);
    EXPECT_EQ(started("murmur"), 0);
    for (int i = 0; i < 105; ++i) world.runFrame(0.02);
    EXPECT_FALSE(ambiance->crowdAngry);
    EXPECT_EQ(started("murmur"), 1);
    EXPECT_TRUE(cabin->loop);
}

}  // namespace
}  // namespace bd::test
