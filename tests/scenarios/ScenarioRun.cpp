/*
 * Plays a level without a window and hands the outcome back to the test. Each run happens in a
 * forked child: it opens a save store, loads the scene, steps the world in fixed 1/60 s frames and
 * writes its result as JSON into a pipe, which the parent reads and turns back into a RunResult.
 * The callbacks in RunOptions therefore run in the child, and what they change in captured
 * variables or singletons never reaches the test; only the fields of the result do.
 */
#include "scenarios/ScenarioRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <exception>

#include "game/GameTypes.h"
#include "level/GameManager.h"
#include "level/LevelLaunch.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/TempDir.h"
#include "tools/DriverBot.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {

namespace {

// The work sits in the initialiser of a local static, so it happens once per process however often
// this is called. A child forked before the first call does it for itself.
void prepareOnce() {
    static bool done = [] {
        DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
        registerPhysicsTypes();
        registerRenderTypes();
        registerUiTypes();
        registerGameTypes();
        // The level scenes', stops' and trigger zones' own rules, as the program's scene check
        // applies them.
        SceneManager::addCheckRule(checkLevelScene);
        SceneManager::addCheckRule(checkObjectiveScene);
        return true;
    }();
    (void)done;
}

bool ended(GameState s) {
    return s == GameState::LevelCompleted || s == GameState::LevelFailed;
}

}  // namespace

WheelDrive* levelBus() {
    GameManager* gm = GameManager::ins;
    return gm ? gm->bus.get() : nullptr;
}

// The obstacle hangs under the level's parking lot, or has no parent when there is no level. Only
// a mass above zero gives it a Rigidbody; otherwise it is a bare collider.
GameObject* addLayoutObstacle(World& world, const Vec3& position, const Vec3& size, float mass) {
    GameManager* gm = GameManager::ins;
    GameObject* lot = gm ? gm->parkingLot.get() : nullptr;
    GameObject* obj = world.createObject("TestObstacle", lot);
    obj->setPosition(position);
    obj->addComponent<BoxCollider>()->setSize(size);
    if (mass > 0) obj->addComponent<Rigidbody>()->mass = mass;
    return obj;
}

void prepare() {
    prepareOnce();
}

// The counter keeps calls in one process apart and the pid keeps processes apart, since a forked
// child starts with a copy of the counter. The first call with "progress" in process 4242 gives
// progress_4242_0.
std::string freshDataDir(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::path(test::programTempDir("bd-scenario").path()) /
               (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir.string();
}

namespace {

// One run in this process; the process's save store opens at the run's folder.
RunResult runHere(const RunOptions& o) {
    prepare();
    RunResult result;
    auto started = std::chrono::steady_clock::now();
    Random::setSeed(o.seed);
    SaveStore::openInstance(o.dataDir.empty() ? freshDataDir("run") : o.dataDir);
    // Runs once the store is open and before the scene loads, so a setting saved here is already
    // in place when the level starts.
    if (o.beforeStart) o.beforeStart();
    Screen::setSize(1280, 720);
    {
        World world;
        world.service<Input>();
        world.service<UiSystem>().drawEachFrame = false;  // nothing shows the frames
        world.service<AudioSystem>();
        world.service<RenderWorld>();
        SceneManager& scenes = world.service<SceneManager>();
        std::string scene = LevelLaunch::apply(o.level, o.bus);
        // A refused scene is told in the report, with its problems; the result's error stays
        // empty.
        if (!scenes.loadNow(scene)) {
            result.report["error"] = "the scene " + scene + " was refused";
            for (const SceneProblem& p : scenes.problems())
                result.report["problems"].push_back(p.text());
            return result;
        }
        DriverBot* bot = o.autopilot.empty() ? nullptr : DriverBot::enable(o.autopilot);
        Ref<DriverBot> botRef = bot;
        bool running = false;
        double endedAt = -1;
        const double frame = 1.0 / 60.0;
        // The limit counts world time, not real time. The tiny margin keeps a sum of 1/60 steps
        // that lands just under the limit from adding a frame: 3 seconds should be 180 frames.
        while (world.time().time + 1e-9 < o.maxSeconds) {
            world.runFrame(frame);
            GameManager* gm = GameManager::ins;
            if (!gm) continue;
            // Latched at the first running frame and never reset, so onRunning comes once, just
            // before the first everyFrame, and everyFrame goes on after the level ends or
            // restarts.
            if (!running && gm->gameState == GameState::Running) {
                running = true;
                if (o.onRunning) o.onRunning(world);
            }
            if (running && o.everyFrame) o.everyFrame(world, result.notes);
            if (running && o.stopWhen && o.stopWhen()) break;
            if (o.stopWhenEnded && ended(gm->gameState)) {
                // Half a second more is played after the end is first seen; the end window's text
                // is read after that.
                if (endedAt < 0) endedAt = world.time().time;
                if (world.time().time - endedAt > 0.5) break;
            }
        }
        result.report = RunReport::build(world, scenes.name());
        if (GameObject* canvas = world.find("Canvas")) {
            GameObject* window = canvas->find("LevelEndWindow");
            GameObject* sub = canvas->find("LevelEndWindow/Bg/SubText");
            Text* text = sub ? sub->getComponent<Text>() : nullptr;
            if (window && window->activeInHierarchy() && text) result.failText = text->text;
        }
        if (DriverBot* b = botRef.get()) result.botStatus = b->status;
        world.clear();
    }
    // Read after the world is gone. A key that was never stored gives -1.
    for (const std::string& key : o.readKeys)
        result.stored[key] = SaveStore::instance().getInt(key, -1);
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

nlohmann::json toJson(const RunResult& r) {
    return {{"report", r.report},          {"botStatus", r.botStatus}, {"failText", r.failText},
            {"stored", r.stored},          {"notes", r.notes},         {"error", r.error},
            {"wallSeconds", r.wallSeconds}};
}

// Parses without throwing, so the empty or cut-off text of a child that died becomes an error in
// the result.
RunResult fromJson(const std::string& text) {
    RunResult r;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        r.error = "the run's child process gave no result";
        return r;
    }
    r.report = j["report"];
    r.botStatus = j["botStatus"];
    r.failText = j["failText"];
    if (j["stored"].is_object()) r.stored = j["stored"].get<std::map<std::string, int>>();
    if (j["notes"].is_object()) r.notes = j["notes"].get<Notes>();
    r.error = j["error"];
    r.wallSeconds = j["wallSeconds"];
    return r;
}

// A pid of -1 means nothing was started. The fd is the pipe's read end, open until finishChild
// closes it.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child startChild(const RunOptions& o) {
    // The run's folder is made here, inside the folder this program removes when it exits:
    // a child leaves without running the exit's clean-up.
    RunOptions run = o;
    if (run.dataDir.empty()) run.dataDir = freshDataDir("run");
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Pending stdio output would otherwise be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child never returns into the test: a run that throws ends the child, and the
        // parent reads no result.
        std::string out;
        try {
            out = toJson(runHere(run)).dump();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the run threw: %s\n", e.what());
            _exit(1);
        }
        std::size_t done = 0;
        // A write may take only part of the text, so it goes on from where the last one stopped.
        while (done < out.size()) {
            ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);
    }
    // While the parent held this write end, its read would never meet the end of the file. Closing
    // it here also keeps later children from inheriting it.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads to the end before waiting: a child whose result overfills the pipe blocks in write until
// someone reads, so waiting first could hang both.
RunResult finishChild(const Child& c) {
    if (c.pid < 0) {
        RunResult r;
        r.error = "no child process could be started";
        return r;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return fromJson(text);
}

}  // namespace

RunResult runLevel(const RunOptions& o) {
    return finishChild(startChild(o));
}

// All children start before any is read, so they run side by side, and the results keep the order
// of the options. The caller limits how many run at once by the size of the list.
std::vector<RunResult> runLevels(const std::vector<RunOptions>& options) {
    std::vector<Child> children;
    for (const RunOptions& o : options) children.push_back(startChild(o));
    std::vector<RunResult> results;
    for (const Child& c : children) results.push_back(finishChild(c));
    return results;
}

}  // namespace bd::scenario
