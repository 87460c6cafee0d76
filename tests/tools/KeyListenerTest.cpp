// Keys and mouse buttons bound to an action list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/ObjectBuilder.h"
#include "support/GameTestProcess.h"
#include "tools/KeyListener.h"
#include "tools/ToolTypes.h"

namespace bd {
namespace {

// Counts the "Trigger" messages it receives.
class Counter : public Component {
public:
    // Handler runs are summed here and never reset within a test, so the tests compare differences
    // or running totals.
    int triggers = 0;
    void Trigger() { ++triggers; }
    static void describe(Describe<Counter>& d) { d.op("Trigger", &Counter::Trigger); }
};

class KeyListenerTest : public ::testing::Test {
protected:
    KeyListenerTest() {
        // `input` is taken before the move because the Input service then owns the source and
        // `source` is left null. The raw pointer stays usable as long as the service keeps that
        // source.
        auto source = std::make_unique<test::QueuedInput>();
        input = source.get();
        world.service<Input>().addSource(std::move(source));
        counter = world.createObject("Counter")->addComponent<Counter>();
    }
    // A listener whose list sends "Trigger" to the counter.
    KeyListener* listener() {
        // Keys and buttons are left for the test to set. All listeners made here send to the one
        // shared counter, so any listener still active adds to its total.
        auto* l = world.createObject("Listener")->addComponent<KeyListener>();
        l->actions.sendTrigger = true;
        l->actions.triggerTargets = {&counter->gameObject()};
        return l;
    }
    void mouse(int button, bool down) {
        InputEvent e;
        e.type = InputEvent::Type::MouseButton;
        e.button = button;
        e.down = down;
        input->pending.push_back(e);
    }
    // One frame with `button` (0 left, 1 right, 2 middle; -1 none) going down, and one with
    // it coming up again; returns the runs of the list in those two frames.
    int click(int button) {
        // Returning the difference keeps earlier clicks out of the result. With -1 nothing is
        // queued but both frames still run, which gives the "no click" count.
        int before = counter->triggers;
        if (button >= 0) mouse(button, true);
        world.runFrame(0.02);
        if (button >= 0) mouse(button, false);
        world.runFrame(0.02);
        return counter->triggers - before;
    }
    int tap(const std::string& key) {
        int before = counter->triggers;
        input->key(key, true);
        world.runFrame(0.02);
        // The release gets its own frame, so the next tap of the same key is a fresh press and not
        // a key still held.
        input->key(key, false);
        world.runFrame(0.02);
        return counter->triggers - before;
    }

    World world;
    test::QueuedInput* input = nullptr;
    Counter* counter = nullptr;
};

TEST_F(KeyListenerTest, MouseModesRunOnTheirButtonsOnly) {
    struct Case {
        MouseButton pressed;
        bool any;
        int runs[4];  // no click, left, right, middle
    } cases[] = {
        {MouseButton::LeftMouse, false, {0, 1, 0, 0}},
        {MouseButton::RightMouse, false, {0, 0, 1, 0}},
        {MouseButton::MiddleMouse, false, {0, 0, 0, 1}},
        {MouseButton::LeftMouse, true, {0, 1, 1, 1}},
        {MouseButton::None, true, {0, 0, 0, 0}},  // any button needs a button set
    };
    for (const Case& c : cases) {
        KeyListener* l = listener();
        l->mousePressed = c.pressed;
        l->anyMouseButton = c.any;
        world.runFrame(0.02);
        // Button -1 reads runs[0] and button 2 reads runs[3], hence the b + 1.
        for (int b = -1; b < 3; ++b)
            EXPECT_EQ(click(b), c.runs[b + 1])
                << "mode " << int(c.pressed) << " any " << c.any << " button " << b;
        // The listener has to go before the next case. If the left-button one stayed, a left click
        // in the right-button case would count 1 where 0 is expected.
        world.destroy(&l->gameObject());
    }
}

TEST_F(KeyListenerTest, ListedKeysRunTheListOncePerPress) {
    KeyListener* l = listener();
    l->keyPressed = {{"Return"}, {"K"}};
    world.runFrame(0.02);
    EXPECT_EQ(tap("Return"), 1);
    // The binding is "K" and the tap sends "k", so this expects key names to match whatever their
    // letter case.
    EXPECT_EQ(tap("k"), 1);
    EXPECT_EQ(tap("J"), 0);
    input->key("K", true);  // held: runs in the frame it went down only
    for (int i = 0; i < 5; ++i) world.runFrame(0.02);
    // Three in total: one for Return, one for k and one for the held K, although five frames
    // passed with it down.
    EXPECT_EQ(counter->triggers, 3);
    l->isActive = false;
    EXPECT_EQ(tap("Return"), 0);
}

TEST_F(KeyListenerTest, DebugOnlyListensWhileDeleteIsHeld) {
    KeyListener* l = listener();
    l->onlyDebugMode = true;
    l->keyPressed = {{"M"}};
    l->mousePressed = MouseButton::LeftMouse;
    world.runFrame(0.02);
    EXPECT_EQ(tap("M"), 0);
    EXPECT_EQ(click(0), 0);
    // One down event is enough: the key counts as held until its up event arrives, so it covers
    // both the tap and the click below.
    input->key("Delete", true);
    world.runFrame(0.02);
    EXPECT_EQ(tap("M"), 1);
    EXPECT_EQ(click(0), 1);
    input->key("Delete", false);
    world.runFrame(0.02);
    EXPECT_EQ(tap("M"), 0);
}

TEST_F(KeyListenerTest, OwnObjectInTheListGoesOffAfterTheListUnlessKept) {
    // The order of the two values matters. The first listener ends up switched off, so it can't
    // answer the second Space; with true first, it would stay active and the second tap would
    // count 2.
    for (bool keep : {false, true}) {
        KeyListener* l = listener();
        l->keyPressed = {{"Space"}};
        l->dontDisableThis = keep;
        GameObject* other = world.createObject("Other");
        l->actions.disableObjs = {&l->gameObject(), other};
        world.runFrame(0.02);
        EXPECT_EQ(tap("Space"), 1);  // the list finished: its message went out
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(l->gameObject().activeSelf(), keep) << "keep " << keep;
    }
}

TEST_F(KeyListenerTest, DisableOnCompleteSwitchesTheOwnObjectOff) {
    KeyListener* l = listener();
    l->keyPressed = {{"Space"}};
    l->disableOnComplete = true;
    world.runFrame(0.02);
    EXPECT_EQ(tap("Space"), 1);
    EXPECT_FALSE(l->gameObject().activeSelf());
    // The object is inactive by now, so the same key no longer reaches the list.
    EXPECT_EQ(tap("Space"), 0);
}

// Builds a one-object scene in an inert world and returns its faults (and the listener).
SceneProblems buildListener(World& world, const char* fields, KeyListener*& out) {
    // The types are registered before building so that the scene text can name "KeyListener".
    registerToolTypes();
    SceneProblems problems;
    world.setInert(true);
    ObjectBuilder builder(world, "Keys.json", problems);
    world.beginBuild();
    // `fields` is spliced in after a comma, so it must hold at least one member, without outer
    // braces. Empty or malformed text makes the parse throw.
    std::vector<GameObject*> roots = builder.buildScene(nlohmann::json::parse(
        std::string(R"({"objects": [{"name": "Panel", "components": [{"type": "KeyListener", )") +
        fields + "}]}]}"));
    builder.resolveReferences();
    world.endBuild();
    // A build that yields no root object gives a null listener, since front() may not be called on
    // an empty vector.
    out = roots.empty() ? nullptr : roots.front()->getComponent<KeyListener>();
    return problems;
}

TEST(KeyListenerData, SceneDataNamesKeysAndTheMouseButton) {
    World world;
    KeyListener* l = nullptr;
    SceneProblems problems = buildListener(
        world, R"("keyPressed": ["Return", "F5", "m"], "mousePressed": 3, "onlyDebugMode": true)",
        l);
    // The streamed text is evaluated only when the assertion fails, which means there is a first
    // problem to read.
    ASSERT_TRUE(problems.empty()) << problems.front().text();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->keyPressed.size(), 3u);
    EXPECT_EQ(l->keyPressed[1].name, "F5");
    // The scene gives the button as a number, and 3 has to arrive as the right button.
    EXPECT_EQ(l->mousePressed, MouseButton::RightMouse);
    EXPECT_TRUE(l->onlyDebugMode);
}

TEST(KeyListenerData, AMisspeltKeyIsRefusedWithItsPlace) {
    World world;
    KeyListener* l = nullptr;
    SceneProblems problems = buildListener(world, R"("keyPressed": ["Return", "Retrun", 4])", l);
    std::vector<std::string> texts;
    for (const SceneProblem& p : problems) texts.push_back(p.text());
    const std::string at = "Keys.json: objects[0]{Panel}.components[0]{KeyListener}.keyPressed";
    // Comparing whole vectors checks the number and order of faults too. Positions count from 0,
    // so the second entry is [1] and the third [2]; one bad key doesn't stop the next from being
    // reported.
    EXPECT_EQ(texts,
              (std::vector<std::string>{at + "[1]: unknown key \"Retrun\"",
                                        at + "[2]: expected a key name, found a whole number"}));
}

}  // namespace
}  // namespace bd
