// The bus's sounds as the first city wires them: the real scene and bus template.
#include <gtest/gtest.h>

#include <string>

#include "CityFixture.h"
#include "platform/audio/AudioSystem.h"
#include "sound/BusSounds.h"
#include "sound/SoundManager.h"

namespace bd::test {
namespace {

// Finds the bus's and the city's sounds by clip name in the mixer of the loaded level. One helper
// counts the log of started clips, so a short sound that has already ended still counts; the other
// looks at the voices sounding at that moment, which suits the looping city noise.
class CitySounds : public CityFixture {
protected:
    int started(const std::string& clip) {
        int n = 0;
        for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips())
            n += c.clip == clip;
        return n;
    }
    bool playing(const std::string& clip) {
        for (const PlayingVoice& v : world.service<AudioSystem>().mixer().playing())
            if (v.clip == clip) return true;
        return false;
    }
};

TEST_F(CitySounds, TheDoorsSoundAtABoardingAndTheCityIsHeardByDay) {
    loadCity();
    ASSERT_NE(bus->gameObject().getComponent<BusSounds>(), nullptr);
    run(0.5);
    EXPECT_TRUE(playing("city_traffic"));
    EXPECT_TRUE(playing("birds"));
    EXPECT_FALSE(playing("rain_roof"));
    // The log may already hold door sounds, so the check below compares with this count.
    const int doors = started("door");
    level->OnStartLoadingPassengers(2);
    run(0.2);
    level->OnPassengersLoaded(2);
    run(0.2);
    EXPECT_EQ(started("door") - doors, 2);  // opening and closing
}

}  // namespace
}  // namespace bd::test
