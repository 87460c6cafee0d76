/*
 * Sets objects around a posed bus and asks the game manager which of them the bus can see, then
 * sends a made-up key event through the input service and counts the horn clips it causes. Both
 * tests start the level first, since the bus and the running game come from there, and then
 * advance frames before checking.
 */
#include "LevelFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"

namespace bd::test {
namespace {

class VisibilityTest : public LevelFixture {};

TEST_F(VisibilityTest, TargetAheadOfTheBusWithAClearLineIsVisible) {
    startLevel();
    GameObject& bus = gm->bus->gameObject();
    bus.setPositionAndRotation({0, 0, 0}, identityQuat());
    bus.getComponent<BoxCollider>()->size = {2.5f, 3, 12};
    bus.getComponent<BoxCollider>()->center = {0, 1.5f, 0};
    bus.getComponent<BoxCollider>()->refresh();
    GameObject* ahead = world.createObject("Ahead");
    ahead->setPosition({0, 0, 30});
    GameObject* behind = world.createObject("Behind");
    behind->setPosition({0, 0, -30});
    GameObject* hidden = world.createObject("Hidden");
    hidden->setPosition({20, 0, 20});
    GameObject* wall = world.createObject("Wall");
    wall->setPosition({10, 1, 10});
    // The straight line from the bus at the origin to the hidden object passes (10, 0, 10), right
    // through this wall.
    wall->addComponent<BoxCollider>()->size = {1, 4, 1};
    frames(2);
    EXPECT_TRUE(gm->isVisibleToBus(ahead));
    EXPECT_FALSE(gm->isVisibleToBus(behind));  // the bus is hit first, but it looks away
    EXPECT_FALSE(gm->isVisibleToBus(hidden));  // the wall stands in between
    EXPECT_FALSE(gm->isVisibleToBus(nullptr));
}

class HornKey : public InputSource {
public:
    std::vector<InputEvent> pending;
    void poll(World&, std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        // Cleared once handed over, so a queued event is delivered a single time.
        pending.clear();
    }
};

TEST_F(VisibilityTest, HKeySoundsTheHornWhileDriving) {
    auto source = std::make_unique<HornKey>();
    HornKey* keys = source.get();
    world.service<Input>().addSource(std::move(source));
    startLevel();
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.name = "H";
    e.down = true;
    keys->pending.push_back(e);
    frame();
    // No release was sent, so a second frame with H still held must not sound the horn again.
    frame();
    EXPECT_EQ(countClip("horn"), 1);
}

}  // namespace
}  // namespace bd::test
