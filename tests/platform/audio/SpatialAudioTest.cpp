// Sounds in the world, heard from the camera, checked on the mixer's own output samples: the
// mix a sound card would play, made here without one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Spatializer.h"
#include "platform/core/World.h"

namespace bd::test {
namespace {

// One second of a mono sine, looped seamlessly (a whole number of periods).
std::shared_ptr<AudioClip> tone(float hz, float amplitude = 0.5f) {
    std::vector<float> s(Mixer::kSampleRate);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * 3.14159265f * hz * float(i) / Mixer::kSampleRate);
    return std::make_shared<AudioClip>("tone", 1, Mixer::kSampleRate, std::move(s));
}

struct Ears {
    float left, right;  // root mean square of each channel
};

class SpatialAudioTest : public ::testing::Test {
protected:
    SpatialAudioTest() {
        mixer = &world.service<AudioSystem>().mixer();
        camera = world.createObject("Camera");
        camera->tag = "MainCamera";
    }

    AudioSource* source(const Vec3& at, bool spatial, std::shared_ptr<AudioClip> clip) {
        GameObject* o = world.createObject("Siren");
        o->setPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->spatial = spatial;
        s->minDistance = 3;
        s->maxDistance = 60;
        s->clip = std::move(clip);
        s->loop = true;
        s->play();
        return s;
    }

    // A frame of the game (sources follow their objects and the camera), then what the sound
    // card would be given next: the first block lets a dulled sound's filter settle.
    Ears hear(std::vector<float>* samples = nullptr) {
        world.runFrame(0.02);
        std::vector<float> out(2 * 2205);
        mixer->mix(out.data(), 2205);
        mixer->mix(out.data(), 2205);
        double l = 0, r = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            l += double(out[i]) * out[i];
            r += double(out[i + 1]) * out[i + 1];
        }
        if (samples) *samples = out;
        const double n = double(out.size() / 2);
        return {float(std::sqrt(l / n)), float(std::sqrt(r / n))};
    }

    Ears hearAlone(const Vec3& at, bool spatial, std::shared_ptr<AudioClip> clip,
                   std::vector<float>* samples = nullptr) {
        AudioSource* s = source(at, spatial, std::move(clip));
        Ears e = hear(samples);
        world.destroy(&s->gameObject());
        world.runFrame(0.02);
        return e;
    }

    World world;
    Mixer* mixer = nullptr;
    GameObject* camera = nullptr;
};

// The camera stands at the origin looking along +z (the bus's forward), +x to its right.
TEST_F(SpatialAudioTest, DistanceSideAndBehindAsTheCameraHearsThem) {
    const float rms = 0.5f / std::sqrt(2.0f);  // the tone as its clip plays it
    const Ears alongside = hearAlone({5, 0, 0}, true, tone(440));
    const Ears behind = hearAlone({0, 0, -24}, true, tone(440));
    const Ears beyond = hearAlone({0, 0, 61}, true, tone(440));
    const Ears flat = hearAlone({0, 0, -24}, false, tone(440));

    EXPECT_NEAR(alongside.right, rms * Spatializer::distanceGain(5, 3, 60), 0.01f);
    EXPECT_LT(alongside.left, alongside.right * 0.3f) << "the far ear hears it faintly";
    EXPECT_NEAR(behind.left, behind.right, 1e-4f) << "straight behind is in the middle";
    EXPECT_LT(behind.left, alongside.left) << "24 m behind is quieter than either ear at 5 m";
    EXPECT_GT(behind.left, 0.0f) << "but still heard";
    EXPECT_EQ(beyond.left, 0.0f);
    EXPECT_EQ(beyond.right, 0.0f);
    EXPECT_NEAR(flat.left, rms, 0.002f) << "a sound that is not in the world is not placed";
    EXPECT_NEAR(flat.right, rms, 0.002f);
}

TEST_F(SpatialAudioTest, ASoundNotInTheWorldIsItsClipSampleForSample) {
    auto clip = tone(440);
    std::vector<float> out;
    hearAlone({30, 0, -40}, false, clip, &out);
    // The two mixed blocks follow the frame's 0.02 s, so they start 882 + 2205 frames in.
    const std::size_t start = 882 + 2205;
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        ASSERT_EQ(out[i * 2], clip->sample(start + i, 0)) << i;
        ASSERT_EQ(out[i * 2 + 1], clip->sample(start + i, 0)) << i;
    }
}

TEST_F(SpatialAudioTest, ThePanFollowsTheCamerasTurn) {
    source({5, 0, 0}, true, tone(440));
    struct Case {
        float yaw;  // the camera's turn, degrees clockwise seen from above
        const char* heard;
    };
    const Case cases[] = {{0, "right"}, {90, "middle"}, {180, "left"}, {-90, "middle behind"}};
    Ears facing{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        camera->setRotation(euler(0, c.yaw, 0));
        const Ears e = hear();
        const std::string heard = c.heard;
        if (heard == "right") {
            EXPECT_GT(e.right, 3 * e.left);
        } else if (heard == "left") {
            EXPECT_GT(e.left, 3 * e.right);
        } else {
            EXPECT_NEAR(e.left, e.right, 1e-3f);
        }
        if (heard == "middle") facing = e;
        if (heard == "middle behind") {
            EXPECT_LT(e.left, facing.left * 0.8f);
        }
    }
}

// From behind a sound is a little quieter, and its high notes much quieter: it is duller.
TEST_F(SpatialAudioTest, BehindIsDullerThanInFront) {
    const Ears lowFront = hearAlone({0, 0, 10}, true, tone(200));
    const Ears lowBehind = hearAlone({0, 0, -10}, true, tone(200));
    const Ears highFront = hearAlone({0, 0, 10}, true, tone(8000));
    const Ears highBehind = hearAlone({0, 0, -10}, true, tone(8000));
    const float low = lowBehind.left / lowFront.left;
    const float high = highBehind.left / highFront.left;
    EXPECT_NEAR(low, Spatializer::kBehindGain, 0.03f);
    EXPECT_LT(high, low * 0.5f);
    EXPECT_NEAR(highFront.left, lowFront.left, 0.002f) << "in front nothing is dulled";
}

// A siren passing from the right to the left of the camera, with a one-shot on it: both follow
// the source, and the mixer's list of voices says where each is heard.
TEST_F(SpatialAudioTest, OneShotsAndMovingSourcesAreHeardWhereTheSourceIs) {
    AudioSource* siren = source({8, 0, 0}, true, tone(440));
    siren->playOneShot(ClipLibrary::shared().get("horn"));
    world.runFrame(0.02);
    ASSERT_EQ(mixer->playing().size(), 2u);
    for (const PlayingVoice& v : mixer->playing()) EXPECT_GT(v.placement.right, v.placement.left);
    siren->gameObject().setPosition({-8, 0, 0});
    world.runFrame(0.02);
    for (const PlayingVoice& v : mixer->playing()) EXPECT_GT(v.placement.left, v.placement.right);
}

TEST(SpatializerTest, DistanceFallsFromOneToSilence) {
    EXPECT_EQ(Spatializer::distanceGain(0, 3, 60), 1.0f);
    EXPECT_EQ(Spatializer::distanceGain(3, 3, 60), 1.0f);
    EXPECT_EQ(Spatializer::distanceGain(60, 3, 60), 0.0f);
    float last = 1;
    for (float d = 3.5f; d < 60; d += 0.5f) {
        const float g = Spatializer::distanceGain(d, 3, 60);
        EXPECT_LT(g, last);
        last = g;
    }
    EXPECT_LT(Spatializer::distanceGain(59.5f, 3, 60), 0.001f) << "it fades out, no step";
    // Distances that make no sense still give a sound near the source and none far away.
    const float negativeNear = Spatializer::distanceGain(0.5f, -2, 60);
    EXPECT_GT(negativeNear, 0.0f);
    EXPECT_LT(negativeNear, 1.0f);
    EXPECT_EQ(Spatializer::distanceGain(1, 5, 2), 1.0f);
    EXPECT_EQ(Spatializer::distanceGain(6, 5, 2), 0.0f);
}

// A source that jumps from the right ear to silence glides there over one block: no click.
TEST(MixerTest, APlacementChangeGlidesOverABlock) {
    auto dc = std::make_shared<AudioClip>("dc", 1, Mixer::kSampleRate,
                                          std::vector<float>(Mixer::kSampleRate, 0.5f));
    Mixer m;
    m.play(dc, {1, 1, true}, 7, false, {0, 1, 0});
    std::vector<float> out(2 * 512);
    m.mix(out.data(), 512);
    EXPECT_EQ(out[0], 0.0f) << "a new voice starts where it is";
    EXPECT_EQ(out[1], 0.5f);
    m.placeOwner(7, {0, 0, 0});
    m.mix(out.data(), 512);
    for (std::size_t i = 1; i < 512; ++i) ASSERT_LE(out[i * 2 + 1], out[i * 2 - 1]) << i;
    EXPECT_GT(out[1], 0.49f);
    EXPECT_EQ(out[511 * 2 + 1], 0.0f);
}

}  // namespace
}  // namespace bd::test
