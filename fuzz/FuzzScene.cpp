// Feeds arbitrary text to the scene and template loader, as a scene file and as a template file
// that a scene places. The loader must refuse a bad file with its problems, never crash; a
// scene it accepts is loaded into a running world and plays a few frames.
//
// The data folder is a scratch copy of the game's: links to every real scene and template (so
// includes and template names resolve), and the fuzzed text as scenes/Fuzz.json and
// templates/Fuzz.json.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/GameTypes.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace fs = std::filesystem;

namespace {

fs::path scratchRoot() {
    static fs::path root = [] {
        fs::path r = fs::temp_directory_path() / ("bd_fuzz_scene_" + std::to_string(::getpid()));
        fs::path data = fs::path(BD_SOURCE_DIR) / "data";
        fs::remove_all(r);
        fs::create_directories(r / "scenes");
        fs::create_directories(r / "templates");
        fs::create_symlink(data / "scenes.json", r / "scenes.json");
        for (const auto& e : fs::directory_iterator(data / "scenes"))
            fs::create_symlink(e.path(), r / "scenes" / e.path().filename());
        for (const auto& e : fs::directory_iterator(data / "templates"))
            fs::create_symlink(e.path(), r / "templates" / e.path().filename());
        std::ofstream(r / "scenes" / "FuzzUser.json") << R"({"objects": [{"template": "Fuzz"}]})";
        return r;
    }();
    return root;
}

void prepareOnce() {
    static bool done = [] {
        bd::Log::setSink([](bd::LogLevel, std::string_view) {});
        fs::path root = scratchRoot();
        // Registered once the folder's name is made, so it runs before that name is freed.
        std::atexit([] { fs::remove_all(scratchRoot()); });
        bd::DataPaths::setRoot(root.string());
        bd::SaveStore::openInstance((root / "save").string());
        bd::registerPhysicsTypes();
        bd::registerRenderTypes();
        bd::registerUiTypes();
        bd::registerGameTypes();
        bd::SceneManager::addCheckRule(bd::checkLevelScene);
        bd::SceneManager::addCheckRule(bd::checkObjectiveScene);
        bd::Screen::setSize(1280, 720);
        return true;
    }();
    (void)done;
}

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The scene in a world as the game runs it, for a few frames.
void play(const std::string& scene) {
    bd::World world;
    world.service<bd::Input>();
    world.service<bd::UiSystem>().drawEachFrame = false;
    world.service<bd::AudioSystem>();
    world.service<bd::RenderWorld>();
    auto& scenes = world.service<bd::SceneManager>();
    if (scenes.loadNow(scene)) {
        for (int i = 0; i < 3; ++i) world.runFrame(1.0 / 30.0);
    }
    world.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepareOnce();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path root = scratchRoot();
    writeFile(root / "scenes" / "Fuzz.json", text);
    writeFile(root / "templates" / "Fuzz.json", text);
    bd::TemplateLibrary::instance().clear();

    bd::SceneProblems asScene = bd::SceneManager::check("Fuzz");
    bd::SceneProblems asTemplate = bd::SceneManager::check("FuzzUser");
    for (const bd::SceneProblems* problems : {&asScene, &asTemplate}) {
        for (const bd::SceneProblem& p : *problems) {
            if (p.reason.empty()) __builtin_trap();  // every problem says what is wrong
        }
    }
    if (asScene.empty()) play("Fuzz");
    if (asTemplate.empty()) play("FuzzUser");
    return 0;
}
