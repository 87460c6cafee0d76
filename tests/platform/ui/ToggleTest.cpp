/*
 * Drives toggles with simulated taps and direct calls, then compares their state, check mark
 * visibility and listener calls. The steps within a test build on each other, so each expectation
 * depends on the state left by the one before.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace bd::test {
namespace {

class ToggleTest : public UiFixture {
protected:
    Toggle* makeToggle(const char* name, Vec2 centre, ToggleGroup* group) {
        GameObject* o = imageNode(name, nullptr, centre, {60, 60});
        // Children are placed from the parent's bottom-left corner, so {30, 30} centres the mark
        // in the 60x60 node.
        GameObject* mark = imageNode("Checkmark", o, {30, 30}, {40, 40});
        auto* t = o->addComponent<Toggle>();
        t->graphic = mark->getComponent<UiImage>();
        t->setGroup(group);
        return t;
    }
};

TEST_F(ToggleTest, TogglesInAGroupAreExclusive) {
    auto* group = canvasObj->addComponent<ToggleGroup>();
    Toggle* kmh = makeToggle("kmh", {100, 100}, group);
    Toggle* mph = makeToggle("mph", {300, 100}, group);
    EXPECT_TRUE(kmh->isOn());
    EXPECT_FALSE(mph->isOn()) << "joining a group that has a toggle on turns it off";

    // Listeners join after the group is set up, so mph being turned off on joining is not recorded
    // and each vector starts empty.
    std::vector<bool> kmhHeard, mphHeard;
    kmh->onValueChanged.addListener([&](bool on) { kmhHeard.push_back(on); });
    mph->onValueChanged.addListener([&](bool on) { mphHeard.push_back(on); });

    tap({300, 100});
    EXPECT_FALSE(kmh->isOn());
    EXPECT_TRUE(mph->isOn());
    EXPECT_EQ(kmhHeard, (std::vector<bool>{false}));
    EXPECT_EQ(mphHeard, (std::vector<bool>{true}));
    EXPECT_FALSE(kmh->graphic->enabled());
    EXPECT_TRUE(mph->graphic->enabled());

    tap({300, 100});  // the one that is on stays on
    EXPECT_TRUE(mph->isOn());
    EXPECT_EQ(mphHeard.size(), 1u);

    kmh->setIsOn(true);  // by code
    EXPECT_TRUE(kmh->isOn());
    EXPECT_FALSE(mph->isOn());
    kmh->setIsOn(false);  // the last one on cannot go off
    EXPECT_TRUE(kmh->isOn());
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{kmh}));

    // kmh is still on after the refused switch-off, so this tap can leave the group with none on.
    group->allowSwitchOff = true;
    tap({100, 100});
    EXPECT_FALSE(kmh->isOn());
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(ToggleTest, AToggleWithoutAGroupFlips) {
    Toggle* t = makeToggle("Lamp", {100, 100}, nullptr);
    int calls = 0;
    t->onValueChanged.addListener([&](bool) { ++calls; });
    tap({100, 100});
    tap({100, 100});
    // A new toggle starts on, so two taps take it off and back on, with one call each.
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(calls, 2);
    t->setIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace bd::test
