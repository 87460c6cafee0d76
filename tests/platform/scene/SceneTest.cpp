/*
 * Writes small scene and template files into a temporary data folder, loads or checks them through
 * SceneManager, and compares the resulting objects, or the reported problems, with what the JSON
 * says. The fixture registers two component types and points the process-wide data root at its
 * folder before a test writes anything. Crate has a field for the kinds of value the tests read
 * from files, and its describe function ties JSON keys to those members. Tests that load use a
 * World of their own, whose SceneManager service builds into it, while the static check gives a
 * verdict without touching the caller's World.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// A nested value: a scene file gives it as an object inside the component, and keys left out keep
// the initialisers here. With {"grip": 0.5} the result is grip 0.5 and gears still 5.
struct Tuning {
    float grip = 1;
    int gears = 5;
    static void describe(Describe<Tuning>& d) {
        d.field("grip", &Tuning::grip).field("gears", &Tuning::gears);
    }
};

// Files store the number, not the word, so the values are part of the file format: "mode": 1 must
// load as Busy.
enum class Mode { Calm = 0, Busy = 1 };

class Crate : public Component {
public:
    int count = 0;
    float speed = 1.5f;
    bool open = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color color;
    Mode mode = Mode::Calm;
    Tuning tuning;
    std::vector<int> sizes;
    // Written in a file as an object path and resolved to a live object. The handle tests false
    // once that object is destroyed, so it can be kept across a scene change.
    Ref<GameObject> target;
    // The path names an object, and the reference lands on that object's Crate. An object without
    // one makes the file invalid, which the "reference of the wrong kind" case checks.
    Ref<Crate> buddy;
    // Holds a template by name without placing a copy in the scene. The search for circles follows
    // this field as well as child instances.
    Template spawn;
    std::vector<Ref<GameObject>> points;
    // Counts awake calls, so a test can tell one call from none or two. It is left out of
    // describe, so it is no field a file can set.
    int awakened = 0;

    // The strings are the keys a file may use for this component. A key that is not described,
    // such as "cuont", gets the scene refused, so a renamed string here must be renamed in the
    // JSON texts too.
    static void describe(Describe<Crate>& d) {
        d.field("count", &Crate::count)
            .field("speed", &Crate::speed)
            .field("open", &Crate::open)
            .field("label", &Crate::label)
            .field("offset", &Crate::offset)
            .field("color", &Crate::color)
            .field("mode", &Crate::mode)
            .field("tuning", &Crate::tuning)
            .field("sizes", &Crate::sizes)
            .field("target", &Crate::target)
            .field("buddy", &Crate::buddy)
            .field("spawn", &Crate::spawn)
            .field("points", &Crate::points);
    }

protected:
    void awake() override { ++awakened; }
};

// Has no described fields, yet files can still set "enabled" on it, because that key belongs to
// components in general.
class Marker : public Component {};

// A data folder of its own for each test, written from strings.
class SceneFiles : public ::testing::Test {
protected:
    // The order matters: the folders must exist before write is called, since opening a file does
    // not create its parents. The template library is shared by the whole process and is cleared
    // so that a "Parcel" or "Loop" from another test's folder is not reused.
    void SetUp() override {
        Registry::add<Crate>("Crate");
        Registry::add<Marker>("Marker");
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/bd-scene-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        DataPaths::setRoot(root_.string());
        TemplateLibrary::instance().clear();
        // The position in "scenes" is the build index: A is 0, B is 1 and Bad is 2. The tests that
        // load by index or ask for the active index depend on this order.
        write("scenes.json", R"({"startup": "A", "scenes": ["A", "B", "Bad"]})");
    }
    void TearDown() override {
        DataPaths::setRoot("");
        TemplateLibrary::instance().clear();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller loads it. An existing file is replaced, which lets the case loops reuse one scene
    // name.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

// Box refers to Gate and Other, which come later in the file, so paths can only be resolved once
// the objects exist. The "set" keys read as an optional child path, a component and a field:
// "Lid/Marker.enabled" reaches the Marker on the child Lid.
const char* kGoodScene = R"({
  "// note": "comments are keys that start with //",
  "layers": {"9": "Props"},
  "objects": [
    {"name": "Yard", "layer": "Props", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "children": [
       {"name": "Box", "tag": "Cargo", "components": [
         {"type": "Crate", "count": 4, "speed": 2.5, "open": true, "label": "first",
          "offset": [1, 0, -1], "color": "#ff000080", "mode": 1,
          "tuning": {"grip": 0.5}, "sizes": [1, 2, 3],
          "target": "Yard/Gate", "buddy": "Yard/Other", "spawn": "Parcel",
          "points": ["Yard", "Yard/Gate"]}]},
       {"name": "Other", "components": [{"type": "Crate", "enabled": false}]},
       {"name": "Gate", "active": false}
     ]},
    {"template": "Parcel", "name": "ParcelA", "position": [5, 0, 0],
     "set": {"Crate.count": 9, "Lid/Marker.enabled": false}}
  ]
})";

// Paths in a template start at the template's own root: "Lid" is its child and "." is the root
// object itself.
const char* kParcel = R"({
  "name": "Parcel",
  "components": [{"type": "Crate", "count": 1, "target": "Lid", "buddy": "."}],
  "children": [{"name": "Lid", "components": [{"type": "Marker"}]}]
})";

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesAndTemplates) {
    write("scenes/A.json", kGoodScene);
    write("templates/Parcel.json", kParcel);
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    // The message is built only when the load fails, and the empty test keeps it from indexing a
    // list without problems.
    ASSERT_TRUE(scenes.loadNow("A"))
        << (scenes.problems().empty() ? "" : scenes.problems()[0].text());

    GameObject* yard = world.find("Yard");
    ASSERT_NE(yard, nullptr);
    // The file says "Props", and its "layers" table maps 9 to that name, so the object ends up
    // with the number.
    EXPECT_EQ(yard->layer, 9);
    EXPECT_NEAR(yard->eulerAngles().y, 90.0f, 1e-3f);
    GameObject* box = yard->find("Box");
    auto* crate = box->getComponent<Crate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(box->tag, "Cargo");
    EXPECT_EQ(crate->count, 4);
    EXPECT_FLOAT_EQ(crate->speed, 2.5f);
    EXPECT_TRUE(crate->open);
    EXPECT_EQ(crate->label, "first");
    EXPECT_EQ(crate->offset, Vec3(1, 0, -1));
    // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(crate->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(crate->mode, Mode::Busy);
    EXPECT_FLOAT_EQ(crate->tuning.grip, 0.5f);
    EXPECT_EQ(crate->tuning.gears, 5);  // untouched fields keep their defaults
    EXPECT_EQ(crate->sizes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(crate->target.get(), yard->find("Gate"));
    EXPECT_EQ(crate->buddy.get(), yard->find("Other")->getComponent<Crate>());
    ASSERT_EQ(crate->points.size(), 2u);
    EXPECT_EQ(crate->points[1].get(), yard->find("Gate"));
    EXPECT_TRUE(crate->spawn);
    EXPECT_EQ(crate->awakened, 1);
    // Being disabled does not hide a component from getComponent, so the flag can be read back
    // here.
    EXPECT_FALSE(yard->find("Other")->getComponent<Crate>()->enabled());

    GameObject* parcel = world.find("ParcelA");
    ASSERT_NE(parcel, nullptr);
    auto* pc = parcel->getComponent<Crate>();
    // The template says 1 and the instance's "set" says 9, so the override has to be applied over
    // the template's own value.
    EXPECT_EQ(pc->count, 9);
    EXPECT_EQ(pc->target.get(), parcel->find("Lid"));  // template paths start at its root
    EXPECT_EQ(pc->buddy.get(), pc);
    EXPECT_FALSE(parcel->find("Lid")->getComponent<Marker>()->enabled());
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

TEST_F(SceneFiles, EachCopyOfATemplateIsFreshAndPointsInsideItself) {
    write("templates/Parcel.json", kParcel);
    World world;
    Template t;
    SceneProblems problems;
    // The library reads the file on request and fills t. This asserts first because both copies
    // below are made from that one Template.
    ASSERT_TRUE(TemplateLibrary::instance().find("Parcel", t, problems));
    GameObject* a = world.instantiate(t, Vec3(1, 0, 0), identityQuat());
    GameObject* b = world.instantiate(t, Vec3(2, 0, 0), identityQuat());
    ASSERT_TRUE(a && b);
    // Changing one copy after both exist shows that they share no component state: b must still
    // hold the template's 1.
    a->getComponent<Crate>()->count = 50;
    EXPECT_EQ(b->getComponent<Crate>()->count, 1);
    // Compared with b's own Lid, because a reference resolved once for the template would leave
    // both copies pointing at the same child.
    EXPECT_EQ(b->getComponent<Crate>()->target.get(), b->find("Lid"));
    EXPECT_EQ(b->getComponent<Crate>()->awakened, 1);
}

// Holds plain pointers, so any text that is built at run time must outlive the table that uses it.
struct BadCase {
    const char* name;
    const char* scene;
    const char* where;   // expected JSON path of the first problem
    const char* reason;  // expected words in its reason
};

// Each case writes one faulty scene over Bad.json and expects the load to fail, the callback to
// run, the problem text to name place and reason, and the world to stay empty.
TEST_F(SceneFiles, BadFilesAreRefusedWithFilePathAndReason) {
    write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    write("scenes/Broken.json", R"({"objects": [{"nme": "A"}]})");
    // A stop whose passenger is a stop, directly or by way of another template.
    write("templates/Stop.json",
          R"({"name": "Stop", "components": [{"type": "Crate", "spawn": "Stop"}]})");
    // Starts a circle of three: Stop2 names Rider in a field, Rider has a Holder as a child
    // instance, and Holder names Stop2 in a field. The expected message lists the names in that
    // order.
    write("templates/Stop2.json",
          R"({"name": "S", "components": [{"type": "Crate", "spawn": "Rider"}]})");
    write("templates/Rider.json", R"({"name": "R", "children": [{"template": "Holder"}]})");
    write("templates/Holder.json",
          R"({"name": "H", "set": {}, "components": [{"type": "Crate", "spawn": "Stop2"}]})");
    // Builds 10000 objects, each the only child of the one before, on a single line of text. The
    // limit is 100 levels, so the reader must stop by counting depth, as unbounded recursion could
    // exhaust the stack.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    const std::string deepScene = R"({"objects": [)" + deep + "]}";
    // In an expected path, the number is the position in the list and the braces hold the object's
    // name or the component's type. The number cases fail at different stages: 1e999 exceeds a
    // double and is refused by the JSON parser, while 1e39 parses but exceeds a float's maximum of
    // about 3.4e38, so the field itself is named.
    const BadCase cases[] = {
        {"not JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "line 3",
         "not valid JSON"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "objects[0]{A}.components[0]{Nope}", "unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "cuont": 1}]}]})",
         "objects[0]{A}.components[0]{Crate}.cuont", "has no field \"cuont\""},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "count": "four"}]}]})",
         "objects[0]{A}.components[0]{Crate}.count", "expected a whole number, found a text"},
        {"wrong vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "objects[0]{A}.position", "expected [x, y, z]"},
        {"dangling path",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "target": "A/Gone"}]}]})",
         "objects[0]{A}.components[0]{Crate}.target", "no object at path \"A/Gone\""},
        {"reference of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "buddy": "B"}]},
                         {"name": "B"}]})",
         "objects[0]{A}.components[0]{Crate}.buddy", "has no Crate"},
        {"unknown template", R"({"objects": [{"template": "Missing"}]})", "", "cannot be opened"},
        {"template inside itself", R"({"objects": [{"template": "Loop"}]})", "", "contains itself"},
        {"template field naming its own template", R"({"objects": [{"template": "Stop"}]})",
         "Stop.json", "\"Stop\" contains itself (Stop -> Stop)"},
        {"circle through template fields and instances",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "spawn": "Stop2"}]}]})",
         "Stop2.json", "(Stop2 -> Rider -> Holder -> Stop2)"},
        {"a number beyond any", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
         "", "number overflow"},
        {"a field beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "Crate", "speed": 1e39}]}]})",
         "objects[0]{A}.components[0]{Crate}.speed", "too large"},
        {"scale 0", R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})", "objects[0]{A}.scale",
         "0.001 to 1000 per axis"},
        {"scale too large", R"({"objects": [{"name": "A", "scale": [5000, 1, 1]}]})",
         "objects[0]{A}.scale", "5000 is outside"},
        {"deep nesting", deepScene.c_str(), "line 1, column ", "nested deeper than 100 levels"},
        {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         "objects[0]{A}.postion", "unknown key \"postion\""},
        {"no objects", R"({"objcts": []})", "objcts", "unknown key"},
        {"set without template", R"({"objects": [{"name": "A", "set": {"Crate.count": 1}}]})",
         "objects[0]{A}.set", "has no template"},
        {"include of a missing scene", R"({"include": "Nowhere", "objects": []})", "Nowhere.json",
         "cannot be opened"},
        {"include of a bad scene", R"({"include": "Broken", "objects": [{"name": "Mine"}]})",
         "Broken.json: objects[0].nme", "unknown key \"nme\""},
        {"include of itself", R"({"include": "Bad", "objects": []})", "include", "a circle"},
        {"include that is no name", R"({"include": 3, "objects": []})", "include",
         "expected the name of a scene"},
        {"a number too large", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "",
         "not valid JSON (number overflow"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("scenes/Bad.json", c.scene);
        // A fresh World for each case means any root found afterwards was left by this load and
        // not by an earlier case.
        World world;
        SceneManager& scenes = world.service<SceneManager>();
        bool refusedCalled = false;
        // The flag is read straight after loadNow, so the callback has to run before that call
        // returns.
        scenes.onRefused = [&](const SceneProblems&) { refusedCalled = true; };
        EXPECT_FALSE(scenes.loadNow("Bad"));
        EXPECT_TRUE(refusedCalled);
        // Must come before front(), which is undefined on an empty list. A failure here ends the
        // whole test, not just this case.
        ASSERT_FALSE(scenes.problems().empty());
        const SceneProblem& p = scenes.problems().front();
        // One fault can be reported as several problems, so place and reason are searched for in
        // the joined text and may come from different entries.
        std::string all;
        for (const SceneProblem& q : scenes.problems()) all += q.text() + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
        EXPECT_NE(all.find(c.where), std::string::npos) << all;
        EXPECT_NE(p.file.find(".json"), std::string::npos);
        EXPECT_TRUE(world.roots().empty());  // nothing of a refused scene stays
        // The static check must reach the same verdict as the load, without being given a World.
        EXPECT_EQ(SceneManager::check("Bad").empty(), false);
    }
}

// Template and scene names in a file stay inside the data folder's templates and scenes: one
// that climbs out or starts at the root is refused, naming the file and the place.
TEST_F(SceneFiles, NamesThatLeaveTheDataFolderAreRefused) {
    // Gives "../templates/Loop" a real file to land on, just as "../scenes/Bad" leads back to the
    // scene being loaded. The refusal therefore has to come from the form of the name, not from a
    // file that cannot be opened.
    write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    const BadCase cases[] = {
        {"template name going up", R"({"objects": [{"template": "../scenes/Bad"}]})",
         "Bad.json: objects[0].template", "is not a template name"},
        {"template name from the root", R"({"objects": [{"template": "/etc/passwd"}]})",
         "Bad.json: objects[0].template", "is not a template name"},
        {"include going up", R"({"include": "../templates/Loop", "objects": []})",
         "Bad.json: include", "is not a scene name"},
        {"include from the root", R"({"include": "/etc/passwd", "objects": []})",
         "Bad.json: include", "is not a scene name"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("scenes/Bad.json", c.scene);
        World world;
        SceneManager& scenes = world.service<SceneManager>();
        EXPECT_FALSE(scenes.loadNow("Bad"));
        std::string all;
        for (const SceneProblem& q : scenes.problems()) all += q.text() + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
        EXPECT_NE(all.find(c.where), std::string::npos) << all;
        EXPECT_TRUE(world.roots().empty());
    }
}

// A scene that builds on another: the included scene's objects first, then its own, whose
// paths may reach the included ones from the world's roots.
TEST_F(SceneFiles, IncludedSceneIsBuiltFirstAndTheIncludingOneAddsToIt) {
    // Keeper's path has no leading slash and Crowd's has one, and both must reach the same Lamp.
    // Crowd's path only resolves if Town's objects already exist.
    write("scenes/Town.json", R"({"objects": [{"name": "Street", "children": [{"name": "Lamp"}]},
        {"name": "Keeper", "components": [{"type": "Crate", "target": "Street/Lamp"}]}]})");
    write("scenes/BusyTown.json", R"({"include": "Town", "objects": [
        {"name": "Crowd", "components": [{"type": "Crate", "count": 200,
                                          "target": "/Street/Lamp"}]}]})");
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    // Neither scene is listed in scenes.json, so loading by name does not need a build index.
    ASSERT_TRUE(scenes.loadNow("BusyTown"));
    EXPECT_EQ(scenes.name(), "BusyTown");
    // Town brings Street and Keeper, and BusyTown adds Crowd, which makes three roots with the
    // including scene's object last.
    ASSERT_EQ(world.roots().size(), 3u);
    EXPECT_EQ(world.roots()[0]->name, "Street");
    EXPECT_EQ(world.roots()[2]->name, "Crowd");
    Crate* crowd = world.find("Crowd")->getComponent<Crate>();
    EXPECT_EQ(crowd->count, 200);
    EXPECT_EQ(crowd->target.get(), world.find("Street/Lamp"));
    EXPECT_EQ(world.find("Keeper")->getComponent<Crate>()->target.get(), world.find("Street/Lamp"));
    EXPECT_TRUE(SceneManager::check("BusyTown").empty());
}

TEST_F(SceneFiles, LoadRequestedDuringAFrameHappensAtItsEnd) {
    write("scenes/A.json",
          R"({"objects": [{"name": "FromA", "components": [{"type": "Crate"}]}]})");
    write("scenes/B.json", R"({"objects": [{"name": "FromB"}]})");
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    ASSERT_TRUE(scenes.loadNow("A"));
    world.runFrame(0.5);
    // A Ref rather than a plain pointer, because the object is destroyed by the scene change and
    // the test still has to ask about it afterwards.
    Ref<GameObject> old = world.find("FromA");
    ASSERT_TRUE(old);
    // Only records the request. Index 1 is B, and the switch is made by the next runFrame, so code
    // running in the old scene keeps its objects until then.
    SceneManager::loadScene(1);
    EXPECT_TRUE(old);  // still there until the frame ends
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    world.runFrame(0.5);
    EXPECT_FALSE(old);
    EXPECT_NE(world.find("FromB"), nullptr);
    // FromB alone: the old scene's roots are removed, not added to.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // Frames totalling one second have run in this World, yet the clock reads zero because the
    // load restarts it. The next frame then counts its full 0.25.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    world.runFrame(0.25);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.25f, 1e-6f);
    // The list has three scenes, so valid indices are 0 to 2. The empty frame that follows gives a
    // queued load its chance to happen before B is confirmed as still active.
    SceneManager::loadScene(7);  // no such build index: refused with a log line
    world.runFrame(0);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
}

TEST_F(SceneFiles, TheGameAddsItsOwnRulesToTheCheck) {
    write("scenes/A.json", R"({"objects": [{"name": "X", "components": [{"type": "Crate"}]},
                                         {"name": "Y", "components": [{"type": "Crate"}]}]})");
    // A rule receives the world built from the checked scene and the file's name, and reports by
    // appending to the list. Two crates exceed the limit of one, so exactly one problem is
    // expected from an otherwise valid scene.
    SceneManager::addCheckRule([](const World& w, const std::string& file, SceneProblems& out) {
        if (w.findObjectsOfType<Crate>(true).size() > 1) {
            out.push_back({file, "", "only one crate may stand in a scene"});
        }
    });
    SceneProblems problems = SceneManager::check("A");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, "only one crate may stand in a scene");
    EXPECT_NE(problems[0].file.find("A.json"), std::string::npos);
}

TEST_F(SceneFiles, CheckingDoesNotWakeAnything) {
    write("scenes/A.json", R"({"objects": [{"name": "X", "components": [{"type": "Crate"}]}]})");
    // Declared before the check so that there is a current World to disturb. The check builds its
    // objects elsewhere, and must leave this World both current and empty when it returns.
    World world;
    EXPECT_TRUE(SceneManager::check("A").empty());
    EXPECT_EQ(&World::current(), &world);
    EXPECT_TRUE(world.roots().empty());
}

}  // namespace
}  // namespace bd
