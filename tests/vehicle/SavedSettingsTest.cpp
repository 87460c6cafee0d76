// The driving settings as the bus and its controls read them back: a saved value the game
// does not offer falls back to its default, and says so even while the level has switched
// the log off.
#include <string>

#include "BusFixture.h"
#include "platform/core/Log.h"
#include "vehicle/SteeringWheelTouch.h"

namespace bd::test {
namespace {

// Collects the warnings written while it lives.
class Warnings {
public:
    Warnings() {
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) lines.emplace_back(text);
        });
    }
    ~Warnings() { Log::setSink({}); }
    std::vector<std::string> lines;
};

class SavedSettings : public BusFixture {
protected:
    void TearDown() override {
        Log::setEnabled(true);
        SaveStore::instance().setFloat("SteeringSensitivity", 1);
        SaveStore::instance().setInt("SteeringControlType", 2);
        SaveStore::instance().setInt("SpeedDisplay", 1);
        BusFixture::TearDown();
    }
    // A steering wheel and a driver input made now, as a level's are, reading the store.
    void makeControls() {
        GameObject* obj = world.createObject("MoreControls");
        readInput = obj->addComponent<InputManager>();
        wheel = obj->addComponent<SteeringWheelTouch>();
        step();
    }
    InputManager* readInput = nullptr;
    SteeringWheelTouch* wheel = nullptr;
};

TEST_F(SavedSettings, ASensitivityOffTheSliderFallsBackToOneWithAWarning) {
    struct Case {
        float saved;
        float read;
        bool warned;
    };
    const Case cases[] = {
        {0.5f, 0.5f, false}, {2, 2, false},   {1.7f, 1.7f, false},
        {3.5f, 1, true},     {0.4f, 1, true}, {-1, 1, true},
    };
    for (const Case& c : cases) {
        SaveStore::instance().setFloat("SteeringSensitivity", c.saved);
        Warnings warnings;
        Log::setEnabled(false);  // as the level controller leaves it
        makeControls();
        EXPECT_FLOAT_EQ(readInput->steeringSensitivity, c.read) << c.saved;
        EXPECT_FLOAT_EQ(wheel->steeringSensitivity, c.read) << c.saved;
        EXPECT_GT(wheel->maximumSteeringAngle, 0) << c.saved;
        bool named = false;
        for (const std::string& w : warnings.lines)
            named = named || w.find("\"SteeringSensitivity\"") != std::string::npos;
        EXPECT_EQ(named, c.warned) << c.saved;
        EXPECT_TRUE(SaveStore::instance().hasKey("SteeringSensitivity"))
            << "the saved value is kept";
        world.destroy(&readInput->gameObject());
        step();
        InputManager::ins = input;
    }
}

TEST_F(SavedSettings, AnUnknownControlTypeOrSpeedUnitFallsBackWithAWarning) {
    SaveStore::instance().setInt("SteeringControlType", 7);
    SaveStore::instance().setInt("SpeedDisplay", 3);
    Warnings warnings;
    Log::setEnabled(false);
    makeControls();
    EXPECT_EQ(readInput->controlType, 2);
    WheelDrive* b = placeBus(0, 0.1f);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->speedDisplay, b->kmh);
    EXPECT_FLOAT_EQ(b->maxSpeed, b->defaultMaxSpeed);
    std::string all;
    for (const std::string& w : warnings.lines) all += w + "\n";
    EXPECT_NE(all.find("\"SteeringControlType\" is 7"), std::string::npos) << all;
    EXPECT_NE(all.find("\"SpeedDisplay\" is 3"), std::string::npos) << all;
}

}  // namespace
}  // namespace bd::test
