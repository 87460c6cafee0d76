/*
 * Checks when traffic cars sound a siren or horn and light up, given their distance from the bus,
 * the time passed and a random draw. The fixture keeps the bus at the origin, so a car's z is its
 * distance, and each test adds cars, runs frames and reads the count of clips played. Apart from
 * one statistical test, chance is taken out by searching for a seed whose first draw is the wanted
 * number and setting it just before the frame that draws. The horn tests extend the siren fixture
 * with one light material shared by their cars.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ObjectiveFixture.h"
#include "objectives/AICarManager.h"
#include "objectives/AICarSoundFx.h"
#include "platform/render/Material.h"

namespace bd::test {
namespace {

// A seed of the game's generator whose first whole-number draw from 0..n-1 is `value`.
std::uint64_t seedDrawing(int n, int value) {
    // Tries seeds 1, 2, 3 and so on, so `value` must lie in 0..n-1: the upper bound is exclusive,
    // and a number outside it would keep the loop searching without end. The probe is its own
    // generator, which leaves the game's sequence untouched.
    for (std::uint64_t seed = 1;; ++seed) {
        Random probe(seed);
        if (probe.range(0, n) == value) return seed;
    }
}

// Seeds the game's generator so that its next draw from 0..n-1 is `value`: the seeded random
// source the traffic cars draw their moments from.
void seedNextDraw(int n, int value) {
    Random::setSeed(seedDrawing(n, value));
}

class AICarTest : public ObjectiveFixture {
protected:
    AICarTest() { bus->gameObject().setPosition({0, 0, 0}); }

    // A traffic car `metres` ahead of the bus, with a sound output unless told otherwise.
    GameObject* car(float metres, bool withOutput = true) {
        GameObject* c = world.createObject("Car");
        c->setPosition({0, 0, metres});
        // Must not play by itself, or the count of played clips would include sounds the car's own
        // component did not start.
        if (withOutput) c->addComponent<AudioSource>()->playOnAwake = false;
        return c;
    }
    // The flags and the clip are in place before the car's first frame. A negative `metres` puts
    // the car behind the bus at the same distance.
    AICarManager* emergency(float metres, bool flashing = true, bool withOutput = true) {
        AICarManager* m = car(metres, withOutput)->addComponent<AICarManager>();
        m->isPolice = true;
        m->showEmissionAnimation = flashing;
        m->ambientSound = ClipLibrary::shared().get("siren");
        return m;
    }
    // Runs `seconds` of frames, seeding every draw to `value` first.
    void runDrawing(double seconds, int n, int value) {
        // The nanosecond taken off keeps rounding in the summed frame times from adding one frame
        // too many.
        const double end = world.time().time + seconds - 1e-9;
        const std::uint64_t seed = seedDrawing(n, value);
        while (world.time().time < end) {
            // Set again before each frame, so only the first draw of a frame is sure to be
            // `value`. A second car drawing in the same frame gets the next number of the sequence
            // instead.
            Random::setSeed(seed);
            world.runFrame(world.time().fixedDeltaTime);
        }
    }
    int sirens() { return played("siren"); }
};

TEST_F(AICarTest, AnEmergencyVehicleIsSilentForItsFirstTenSecondsThenMaySound) {
    AICarManager* m = emergency(5);
    runDrawing(9.9, AICarManager::kDraws, 4999);
    EXPECT_EQ(sirens(), 0);
    EXPECT_FALSE(m->soundPlayed);
    runDrawing(0.2, AICarManager::kDraws, 4999);
    EXPECT_EQ(sirens(), 1);
    EXPECT_TRUE(m->soundPlayed);
    EXPECT_TRUE(m->isEmissionAnimationActive());
}

TEST_F(AICarTest, AnEmergencyVehicleSoundsAtMostOnceAMinute) {
    AICarManager* m = emergency(5);
    runDrawing(10.1, AICarManager::kDraws, 4999);
    ASSERT_EQ(sirens(), 1);
    // Runs from 10.1 s to 69.9 s, still inside the minute that began with the siren at about 10 s.
    runDrawing(59.8, AICarManager::kDraws, 4999);  // every check would sound
    EXPECT_EQ(sirens(), 1);
    EXPECT_TRUE(m->soundPlayed);
    runDrawing(0.2, AICarManager::kDraws, 4999);  // the minute is over at 70.1 s
    EXPECT_EQ(sirens(), 2);
}

TEST_F(AICarTest, TheSirenNeedsTheBusNearerThan25MetresAndADrawOf4971OrMore) {
    struct Case {
        float metres;
        int draw;
        bool sounds;
    };
    // Both limits are tried from either side: 24.9 m sounds but exactly 25 m does not, and a draw
    // of 4971 sounds but 4970 does not.
    const std::vector<Case> cases = {
        {24.9f, 4971, true},  {24.9f, 4999, true},  {24.9f, 4970, false}, {24.9f, 0, false},
        {25.0f, 4999, false}, {25.0f, 4971, false}, {60.0f, 4999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metres << " m, draw " << c.draw);
        // The cases share one mixer, so without this the siren of an earlier case would be counted
        // again.
        world.service<AudioSystem>().mixer().clearLog();
        AICarManager* m = emergency(c.metres);
        runDrawing(12, AICarManager::kDraws, c.draw);  // a check at 10 s and at 12 s
        EXPECT_EQ(sirens(), c.sounds ? 1 : 0);
        EXPECT_EQ(m->isEmissionAnimationActive(), c.sounds);
        world.destroy(&m->gameObject());
        frames(1);
    }
}

TEST_F(AICarTest, TheLightsFlashForTheSirensLengthAndFiveSecondsOnlyWhenAsked) {
    AICarManager* flashing = emergency(5, true);
    frames(1);  // the two check a frame apart, each drawing first in its frame
    AICarManager* plain = emergency(-5, false);
    runDrawing(10.1, AICarManager::kDraws, 4999);
    ASSERT_EQ(sirens(), 2);
    EXPECT_TRUE(flashing->isEmissionAnimationActive());
    EXPECT_FALSE(plain->isEmissionAnimationActive());
    EXPECT_TRUE(plain->soundPlayed);
    const float flash = flashing->ambientSound->length() + AICarManager::kFlashAfterSiren;
    // The siren began at about 10 s and the clock stands at 10.1 s, so this stops about 0.1 s
    // before the lights are due to go out; the next 0.2 s carries it about 0.1 s past that moment.
    runFor(flash - 0.2);
    EXPECT_TRUE(flashing->isEmissionAnimationActive());
    runFor(0.2);
    EXPECT_FALSE(flashing->isEmissionAnimationActive());
    EXPECT_FALSE(plain->isEmissionAnimationActive());
}

TEST_F(AICarTest, AVehicleWithoutASoundOutputNeverSoundsNorFlashes) {
    AICarManager* none = emergency(5, true, false);
    AICarManager* off = emergency(-5, true, true);
    // A disabled output must count the same as a missing one, which the other car covers.
    off->getComponent<AudioSource>()->setEnabled(false);
    // Long enough for many checks after the silent ten seconds, each with a draw that would sound
    // if there were an output.
    runDrawing(80, AICarManager::kDraws, 4999);
    EXPECT_EQ(sirens(), 0);
    for (AICarManager* m : {none, off}) {
        EXPECT_FALSE(m->soundPlayed);
        EXPECT_FALSE(m->isEmissionAnimationActive());
    }
}

TEST_F(AICarTest, OnlyPoliceAmbulanceAndFireTruckSoundAndFlashFast) {
    struct Case {
        bool police, ambulance, fire;
        float interval;
        int sirens;
    };
    // The last row has the clip, the distance and the draw for a siren but none of the three
    // flags, so it stays silent and gets the slower 0.5 interval.
    const std::vector<Case> cases = {
        {true, false, false, 0.1f, 1},
        {false, true, false, 0.1f, 1},
        {false, false, true, 0.1f, 1},
        {false, false, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.police << c.ambulance << c.fire);
        world.service<AudioSystem>().mixer().clearLog();
        AICarManager* m = emergency(5);
        m->isPolice = c.police;
        m->isAmbulance = c.ambulance;
        m->isFireTruck = c.fire;
        // Any value but 0 would do: it shows that the first frame resets the counter.
        m->emissionAnimationCounter = 3;
        frames(1);
        EXPECT_FLOAT_EQ(m->emissionAnimationInterval, c.interval);
        EXPECT_EQ(m->emissionAnimationCounter, 0);
        runDrawing(12, AICarManager::kDraws, 4999);
        EXPECT_EQ(sirens(), c.sirens);
        world.destroy(&m->gameObject());
        frames(1);
    }
}

class AICarSoundFxTest : public AICarTest {
protected:
    // The horn is the clip of the AudioSource itself, unlike the siren, which is handed to the
    // manager. Without an output there is no source to give it to.
    AICarSoundFx* ordinary(float metres, bool withOutput = true) {
        GameObject* c = car(metres, withOutput);
        if (withOutput) c->getComponent<AudioSource>()->clip = ClipLibrary::shared().get("horn");
        auto* fx = c->addComponent<AICarSoundFx>();
        fx->brakeMaterial = lights;
        return fx;
    }
    int horns() { return played("horn"); }

    std::shared_ptr<Material> lights = Material::make();
};

TEST_F(AICarSoundFxTest, ACarWithinTenMetresReactsAtItsFirstCheckUnlessTheDrawIsZero) {
    struct Case {
        float metres;
        int draw;
        bool reacts;
    };
    const std::vector<Case> cases = {
        {9.9f, 1, true},
        {9.9f, 499, true},
        {9.9f, 0, false},
        {10.0f, 499, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metres << " m, draw " << c.draw);
        world.service<AudioSystem>().mixer().clearLog();
        AICarSoundFx* fx = ordinary(c.metres);
        // Seeded after the car is built and right before the frame, so that nothing else can use
        // up the draw meant for its check.
        seedNextDraw(AICarSoundFx::kDraws, c.draw);
        frames(1);  // the first check comes with the first frame
        EXPECT_EQ(horns(), c.reacts ? 1 : 0);
        EXPECT_EQ(fx->soundPlayed, c.reacts);
        EXPECT_EQ(fx->isEmissionAnimation(), c.reacts);
        EXPECT_EQ(lights->isEmissionEnabled(), c.reacts);
        world.destroy(&fx->gameObject());
        // The material outlives the destroyed car and may still be lit, which would spoil the next
        // case's check.
        lights->disableEmission();
        frames(1);
    }
}

// Over many cars with the game's own draws, about 499 in 500 react at once.
TEST_F(AICarSoundFxTest, TheReactionComesWith499ChancesIn500) {
    Random::setSeed(11);
    int reacted = 0;
    const int cars = 5000;
    for (int i = 0; i < cars; ++i) {
        AICarSoundFx* fx = ordinary(3);
        frames(1);
        reacted += fx->soundPlayed;
        world.destroy(&fx->gameObject());
    }
    // About 10 of the 5000 cars should draw the zero, so 30 misses leaves wide room, while the
    // upper bound demands at least one miss. The fixed seed makes the result repeatable.
    EXPECT_GE(reacted, cars - 30);
    EXPECT_LT(reacted, cars);
}

TEST_F(AICarSoundFxTest, AfterReactingACarStaysSilentForAMinuteWhileTheBusStaysClose) {
    AICarSoundFx* fx = ordinary(4);
    runDrawing(0.1, AICarSoundFx::kDraws, 499);
    ASSERT_EQ(horns(), 1);
    runDrawing(59.8, AICarSoundFx::kDraws, 499);
    EXPECT_EQ(horns(), 1);
    EXPECT_TRUE(fx->soundPlayed);
    runDrawing(0.7, AICarSoundFx::kDraws, 499);  // the next check after the minute
    EXPECT_EQ(horns(), 2);
}

TEST_F(AICarSoundFxTest, TheLightsBlinkFiveTimesOverTwoSecondsAndEndOff) {
    AICarSoundFx* fx = ordinary(4);
    seedNextDraw(AICarSoundFx::kDraws, 200);
    const double start = world.time().time;
    frames(1);
    ASSERT_TRUE(fx->isEmissionAnimation());
    int blinks = 1;  // lit by the reaction itself
    double lastOn = start;
    bool was = lights->isEmissionEnabled();
    ASSERT_TRUE(was);
    // Counts changes from dark to lit, once a frame. Watching for 3 s, a second longer than the
    // blinking lasts, would also catch a sixth blink.
    while (world.time().time < start + 3) {
        frames(1);
        const bool on = lights->isEmissionEnabled();
        if (on && !was) {
            ++blinks;
            lastOn = world.time().time;
        }
        was = on;
    }
    EXPECT_EQ(blinks, 5);
    EXPECT_LT(lastOn - start, 2.0);
    EXPECT_FALSE(lights->isEmissionEnabled());
    EXPECT_FALSE(fx->isEmissionAnimation());
}

TEST_F(AICarSoundFxTest, ACarWithoutASoundOutputNeverReactsNorBlinks) {
    AICarSoundFx* fx = ordinary(4, false);
    runDrawing(5, AICarSoundFx::kDraws, 499);
    EXPECT_FALSE(fx->soundPlayed);
    EXPECT_FALSE(fx->isEmissionAnimation());
    EXPECT_FALSE(lights->isEmissionEnabled());
}

}  // namespace
}  // namespace bd::test
