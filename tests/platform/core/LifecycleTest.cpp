/*
 * Drives a World frame by frame and checks which lifecycle calls its components get, and in what
 * order. Recorder components append each call to the shared journal, and take() hands over what
 * has gathered since the last look, so each expectation covers just the steps before it. The tests
 * go through activation by hierarchy, changes made in the middle of a frame, destruction at the
 * end of a frame, templates, clearing the world and lookups. Many frames last 0 seconds, which
 * runs updates without letting game time pass.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace bd::test {
namespace {

using Events = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // The journal is one static list for the whole test program, so entries left by an earlier
    // test must go first.
    void SetUp() override { journal().clear(); }
    // Empties the journal as it reads it: calling it twice in a row gives an empty second list,
    // and a bare take() throws away events a test does not care about.
    Events take() {
        Events e = journal();
        journal().clear();
        return e;
    }
    World world;
};

TEST_F(Lifecycle, ActiveObjectRunsTheWholeLifecycleInOrder) {
    GameObject* o = world.createObject("a");
    o->addComponent<Recorder>();
    EXPECT_EQ(take(), (Events{"r:awake", "r:enable"}));
    // Start waits for the first frame instead of running with awake and enable. A frame of 0.02 s
    // is long enough for one fixed step, which runs before update.
    world.runFrame(0.02);
    EXPECT_EQ(take(), (Events{"r:start", "r:fixed", "r:update", "r:late"}));
    // Destroying only marks the object here. It still gets its update and late update in the next
    // frame, and disable and destroy come at the end of that frame, so o may be read until then
    // but not after.
    world.destroy(o);
    EXPECT_TRUE(o->isDestroyed());
    world.runFrame(0.01);  // no fixed step is due yet
    EXPECT_EQ(take(), (Events{"r:update", "r:late", "r:disable", "r:destroy"}));
    EXPECT_TRUE(world.roots().empty());
}

// One combination of active flags, with the events expected once the build ends and those expected
// when the parent is then switched on.
struct ActivationCase {
    const char* name;
    bool parentActive;
    bool childActive;
    Events onCreate;
    Events onParentActivated;
};

// A component wakes only when its object and the parent above it are both active. With an inactive
// child, switching the parent on logs nothing, because the child's own flag still holds it back.
TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    const std::vector<ActivationCase> cases = {
        {"both active", true, true, {"r:awake", "r:enable"}, {}},
        {"inactive parent", false, true, {}, {"r:awake", "r:enable"}},
        {"inactive child", true, false, {}, {}},
        {"both inactive", false, false, {}, {}},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        world.beginBuild();
        GameObject* parent = world.createObject("p");
        GameObject* child = world.createObject("c", parent);
        parent->setActive(c.parentActive);
        child->setActive(c.childActive);
        child->addComponent<Recorder>();
        world.endBuild();
        EXPECT_EQ(take(), c.onCreate);
        EXPECT_EQ(child->activeInHierarchy(), c.parentActive && c.childActive);
        // For the rows whose parent is already active this changes nothing, so no second awake or
        // enable may appear.
        parent->setActive(true);
        EXPECT_EQ(take(), c.onParentActivated);
        world.destroy(parent);
        // The frame carries out the destruction, and the take() after it drops the resulting
        // events so that the next row starts clean.
        world.runFrame(0);
        take();
    }
}

TEST_F(Lifecycle, DisableAndEnableDuringAFrame) {
    GameObject* a = world.createObject("a");
    auto* ra = a->addComponent<Recorder>();
    ra->label = "a";
    GameObject* b = world.createObject("b");
    auto* rb = b->addComponent<Recorder>();
    rb->label = "b";
    // Gets both start calls out of the way, so a b:start seen later could only be a wrong second
    // one.
    world.runFrame(0);
    take();
    // a switches b off in its update; b gets no update or late update this frame.
    ra->onUpdate = [&](Recorder&) { rb->setEnabled(false); };
    world.runFrame(0);
    Events e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "b:disable"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "b:late"), e.end());
    ra->onUpdate = [&](Recorder&) { rb->setEnabled(true); };
    world.runFrame(0);
    e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "b:enable"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "b:start"), e.end());  // start runs once only
    ra->onUpdate = nullptr;
    world.runFrame(0);
    e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "b:update"), e.end());
}

TEST_F(Lifecycle, DestroyDuringAFrameWaitsForItsEnd) {
    GameObject* a = world.createObject("a");
    auto* ra = a->addComponent<Recorder>();
    ra->label = "a";
    GameObject* b = world.createObject("b");
    GameObject* bChild = world.createObject("bc", b);
    auto* rc = bChild->addComponent<Recorder>();
    rc->label = "c";
    // The Ref is taken while b is alive because the raw pointer cannot be tested after
    // destruction, whereas the Ref turns false.
    Ref<GameObject> refB = b;
    world.runFrame(0);
    take();
    ra->onUpdate = [&](Recorder&) { world.destroy(b); };
    world.runFrame(0);
    Events e = take();
    // The child still finishes its frame, then is disabled and destroyed with its parent.
    auto at = [&](const char* s) { return std::find(e.begin(), e.end(), s) - e.begin(); };
    EXPECT_LT(at("c:late"), at("c:disable"));
    EXPECT_LT(at("c:disable"), at("c:destroy"));
    EXPECT_FALSE(refB);
    EXPECT_EQ(world.find("b"), nullptr);
}

// The components are added while root is still active, yet nothing wakes: instantiate holds awake
// back until the function has returned, and by then root is inactive.
TEST_F(Lifecycle, InstantiateInactiveThenActivate) {
    Template t = Template::fromFunction("thing", [](World& w, GameObject* parent) {
        GameObject* root = w.createObject("thing", parent);
        root->addComponent<Recorder>()->label = "root";
        GameObject* child = w.createObject("part", root);
        child->addComponent<Recorder>()->label = "part";
        root->setActive(false);
        return root;
    });
    GameObject* o = world.instantiate(t, Vec3(1, 2, 3), euler(0, 90, 0));
    EXPECT_TRUE(take().empty());
    EXPECT_FLOAT_EQ(o->position().y, 2.0f);
    o->setActive(true);
    // Every awake before any enable.
    EXPECT_EQ(take(), (Events{"root:awake", "part:awake", "root:enable", "part:enable"}));
    o->setActive(false);
    EXPECT_EQ(take(), (Events{"root:disable", "part:disable"}));
}

TEST_F(Lifecycle, ComponentsWithoutHooksLeaveTheLists) {
    GameObject* o = world.createObject("q");
    o->addComponent<Quiet>();
    o->addComponent<Recorder>();
    world.runFrame(0.02);
    take();
    world.runFrame(0.02);
    EXPECT_EQ(take(), (Events{"r:fixed", "r:update", "r:late"}));
    // The unused hooks are kept per type, as bits. Quiet overrides none, so its update bit is set
    // after the frames above, while Recorder overrides them all and has no bit set.
    EXPECT_NE(TypeInfo::of<Quiet>().unusedHooks & HookUpdate, 0u);
    EXPECT_EQ(TypeInfo::of<Recorder>().unusedHooks, 0u);
}

TEST_F(Lifecycle, SceneClearDestroysEverything) {
    GameObject* a = world.createObject("a");
    a->addComponent<Recorder>();
    world.createObject("b", a);
    world.runFrame(0);
    take();
    Ref<GameObject> ref = a;
    // Clearing does not wait for a frame: disable and destroy are in the journal as soon as it
    // returns.
    world.clear();
    EXPECT_EQ(take(), (Events{"r:disable", "r:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(world.allObjects().empty());
}

TEST_F(Lifecycle, FindByNamePathTagAndType) {
    GameObject* canvas = world.createObject("Canvas");
    GameObject* panel = world.createObject("TopPanel", canvas);
    GameObject* coins = world.createObject("Coins", panel);
    GameObject* text = world.createObject("Text", coins);
    text->tag = "Label";
    text->addComponent<Quiet>();
    // A path given to an object starts at its children and leaves out its own name. The world
    // takes either a full path from a root or a bare name at any depth.
    EXPECT_EQ(canvas->find("TopPanel/Coins/Text"), text);
    EXPECT_EQ(world.find("Canvas/TopPanel/Coins/Text"), text);
    EXPECT_EQ(world.find("Coins"), coins);
    EXPECT_EQ(canvas->find("TopPanel/Nothing"), nullptr);
    // The text's own flag stays on, but it is now inactive through its parent, which is enough to
    // hide it from the world's lookups by path, tag and type unless inactive objects are asked
    // for.
    coins->setActive(false);
    EXPECT_EQ(canvas->find("TopPanel/Coins/Text"), text);  // child paths reach inactive ones
    EXPECT_EQ(world.find("Canvas/TopPanel/Coins/Text"), nullptr);
    EXPECT_EQ(world.findWithTag("Label"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Quiet>(), nullptr);
    EXPECT_NE(world.findObjectOfType<Quiet>(true), nullptr);
    EXPECT_EQ(text->path(), "Canvas/TopPanel/Coins/Text");
}

}  // namespace
}  // namespace bd::test
