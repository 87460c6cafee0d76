// The bus's driving sounds on the real bus template: the engine's three layers following the
// gas and the revolutions at the engine's pitch, the tyres' squeal, the air brakes' hiss at a
// stand, rain on the roof and the city around the bus; and the synthesised clips themselves,
// which must never clip or click.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BusFixture.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Mixer.h"
#include "sound/BusSounds.h"
#include "sound/EngineMix.h"

namespace bd::test {
namespace {

float largestStep(const std::vector<float>& s, std::size_t channels = 1) {
    float most = 0;
    for (std::size_t i = channels; i < s.size(); ++i)
        most = std::max(most, std::fabs(s[i] - s[i - channels]));
    return most;
}

TEST(BusSoundClips, StayUnderFullScaleAndLoopWithoutAClick) {
    struct Case {
        const char* name;
        bool loops;
        float maxStep;  // the largest step between samples a clean clip of its kind has
    };
    const Case cases[] = {
        {"engine_rev", true, 0.5f}, {"engine_coast", true, 0.2f}, {"tyre_squeal", true, 1.0f},
        {"rain_roof", true, 1.0f},  {"city_traffic", true, 0.2f}, {"birds", true, 0.5f},
        {"air_brake", false, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = ClipLibrary::shared().find(c.name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->samples();
        ASSERT_GT(s.size(), 1000u);
        float peak = 0;
        for (float x : s) peak = std::max(peak, std::fabs(x));
        EXPECT_LE(peak, 0.81f);
        EXPECT_GT(peak, 0.1f);
        const float inner = largestStep(s);
        EXPECT_LE(inner, c.maxStep);
        if (c.loops) {
            // From the last sample back to the first is no bigger a step than inside the clip.
            EXPECT_LE(std::fabs(s.front() - s.back()), std::max(inner, 0.02f));
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

TEST(EngineMixTable, EachLayerLeadsWhereItShould) {
    struct Case {
        float gas, revs;
        const char* leader;
    };
    const Case cases[] = {{0, 0, "idle"},   {0, 0.1f, "idle"}, {1, 0, "rev"},
                          {0.8f, 1, "rev"}, {0, 1, "coast"},   {0.1f, 0.8f, "coast"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gas) + " gas, revs " + std::to_string(c.revs));
        EngineMix m = EngineMix::at(c.gas, c.revs);
        EXPECT_NEAR(m.idle + m.rev + m.coast, 1.0f, 1e-5f);
        const float top = std::max({m.idle, m.rev, m.coast});
        const std::string leader = top == m.idle ? "idle" : top == m.rev ? "rev" : "coast";
        EXPECT_EQ(leader, c.leader);
    }
    // Out-of-range and broken input still gives a whole mix.
    EngineMix bad = EngineMix::at(NAN, 7);
    EXPECT_NEAR(bad.idle + bad.rev + bad.coast, 1.0f, 1e-5f);
}

TEST(TyreSqueal, OnlyPastTheGripOfATurnOrUnderHardBrakingAtSpeed) {
    struct Case {
        float lateral, brake, speed;
        bool squeals;
    };
    const Case cases[] = {
        {1.0f, 0, 40, false},    // a gentle curve
        {3.0f, 0, 40, false},    // a firm curve, still within grip
        {5.0f, 0, 40, true},     // a hard turn
        {0, 0.5f, 50, false},    // ordinary braking
        {0, 1.0f, 50, true},     // hard braking at speed
        {0, 1.0f, 10, false},    // hard braking at walking pace
        {NAN, 1.0f, 50, false},  // broken input is silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lateral) + " " + std::to_string(c.brake) + " " +
                     std::to_string(c.speed));
        EXPECT_EQ(BusSounds::squealTarget(c.lateral, c.brake, c.speed) > 0, c.squeals);
    }
}

// A layer's volume that changes between two blocks glides over the block instead of
// stepping, so a crossfade never clicks.
TEST(MixerVolume, AChangeGlidesOverTheBlock) {
    Mixer mixer;
    auto flat = std::make_shared<AudioClip>("flat", 1, Mixer::kSampleRate,
                                            std::vector<float>(Mixer::kSampleRate, 0.5f));
    const std::uint64_t v = mixer.play(flat, {0, 1, true}, 1, false);
    std::vector<float> out(2 * 512 * 3);
    mixer.mix(out.data(), 512);
    mixer.setParams(v, {1, 1, true});
    mixer.mix(out.data() + 2 * 512, 512);
    mixer.setParams(v, {0.2f, 1, true});
    mixer.mix(out.data() + 4 * 512, 512);
    EXPECT_LT(largestStep(out, 2), 0.01f);
    EXPECT_NEAR(out[2 * 512 * 2 - 2], 0.5f, 0.01f);  // the full volume was reached
}

class BusSoundsOnBus : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        placeBus(1);
        sounds = bus->gameObject().getComponent<BusSounds>();
        ASSERT_NE(sounds, nullptr);
        engine = bus->gameObject().getComponent<AudioSource>();
        gas->setEnabled(false);  // the test holds the gas itself
        brake->setEnabled(false);
    }
    void hold(float g, float b, float seconds) {
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            input->gasInputMobile = g;
            input->brakeInputMobile = b;
            step();
        }
    }
    const PlayingVoice* voice(const std::string& clip) {
        voices = world.service<AudioSystem>().mixer().playing();
        for (const PlayingVoice& v : voices)
            if (v.clip == clip) return &v;
        return nullptr;
    }
    BusSounds* sounds = nullptr;
    AudioSource* engine = nullptr;
    std::vector<PlayingVoice> voices;
};

TEST_F(BusSoundsOnBus, EngineLayersFollowGasAndRevolutionsAtTheEnginePitch) {
    hold(0, 0, 1);
    EXPECT_GT(sounds->idleShare(), 0.8f);
    hold(1, 0, 4);
    EXPECT_GT(sounds->revShare(), 0.8f);
    const PlayingVoice* rev = voice("engine_rev");
    ASSERT_NE(rev, nullptr);
    EXPECT_FLOAT_EQ(rev->pitch, engine->pitch);
    EXPECT_GE(engine->pitch, 1.0f);
    EXPECT_LE(engine->pitch, 1.4f);
    EXPECT_LT(engine->volume, 0.7f * 0.5f);  // the idle has given way
    ASSERT_GT(shownSpeed(), 25.0f);
    hold(0, 0, 1);  // off the gas at speed
    EXPECT_GT(sounds->coastShare(), sounds->idleShare());
    EXPECT_GT(sounds->coastShare(), sounds->revShare());
    ASSERT_NE(voice("engine_coast"), nullptr);
}

TEST_F(BusSoundsOnBus, AirBrakesHissOnceWhenTheBusComesToAStand) {
    hold(0, 0, 2);
    EXPECT_EQ(countClip("air_brake"), 0);  // standing from the start is no stop
    hold(1, 0, 4);
    ASSERT_GT(shownSpeed(), 20.0f);
    hold(0, 1, 6);
    ASSERT_TRUE(bus->standing());
    EXPECT_EQ(countClip("air_brake"), 1);
    hold(0, 1, 2);
    EXPECT_EQ(countClip("air_brake"), 1);
}

TEST_F(BusSoundsOnBus, TyresSquealUnderHardBrakingButNotWhenCruising) {
    hold(1, 0, 5);
    ASSERT_GT(shownSpeed(), 30.0f);
    EXPECT_EQ(sounds->squealLevel(), 0.0f);
    EXPECT_EQ(voice("tyre_squeal"), nullptr);
    hold(0, 1, 0.5f);
    EXPECT_GT(sounds->squealLevel(), 0.1f);
    EXPECT_NE(voice("tyre_squeal"), nullptr);
}

TEST_F(BusSoundsOnBus, RainOnTheRoofWaitsForTheWeather) {
    step();
    EXPECT_EQ(voice("rain_roof"), nullptr);  // no weather yet: dry
    sounds->setRain(1);
    step();
    const PlayingVoice* rain = voice("rain_roof");
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->loop);
    sounds->setRain(0);
    step();
    EXPECT_EQ(voice("rain_roof"), nullptr);
}

TEST_F(BusSoundsOnBus, TheCityIsHeardAndBirdsSingByDay) {
    step();
    EXPECT_NE(voice("city_traffic"), nullptr);
    EXPECT_NE(voice("birds"), nullptr);
    sounds->daylight = 0;
    step();
    EXPECT_EQ(voice("birds"), nullptr);
    EXPECT_NE(voice("city_traffic"), nullptr);
}

}  // namespace
}  // namespace bd::test
