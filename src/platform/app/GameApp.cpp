#include "platform/app/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/ErrorScreen.h"
#include "platform/app/FrameTimes.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace bd {

GameApp::GameApp(Options options, GameHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

int GameApp::run() {
    if (options_.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    registerAudioTypes();
    registerPhysicsTypes();
    registerRenderTypes();
    registerUiTypes();
    if (hooks_.registerTypes) hooks_.registerTypes();
    if (!options_.checkScene.empty()) return checkScenes();

    Random::setSeed(options_.seed);
    Application::setDevelopmentRun(options_.dev);
    SaveStore::openInstance(options_.dataDir.empty() ? SaveStore::defaultDataDir()
                                                     : options_.dataDir);
    World world;
    startServices(world);
    if (!options_.inputFile.empty()) {
        std::string error;
        auto script = ScriptedInput::load(options_.inputFile, error);
        if (!script) {
            std::cerr << "busdriver: " << error << "\n";
            return 2;
        }
        world.service<Input>().addSource(std::move(script));
    }
    // A screenshot run draws offscreen, so it needs no display.
    bool windowed = !options_.headless && options_.screenshot.empty();
    int status = windowed ? runWindowed(world) : runHeadless(world);
    // A windowed run has printed its report already, while its level was still there.
    if (options_.report && !windowed) printReport(world, nullptr);
    return status;
}

void GameApp::startServices(World& world) {
    // Made before the first frame so that each takes part in every phase from the start.
    world.service<Input>();
    world.service<UiSystem>();
    world.service<AudioSystem>();
    world.service<RenderWorld>();
    world.service<SceneManager>();
}

bool GameApp::loadFirstScene(World& world) {
    SceneManager& scenes = world.service<SceneManager>();
    std::string first = hooks_.firstScene ? hooks_.firstScene(options_) : std::string();
    if (first.empty()) first = options_.scene;
    if (first.empty()) first = scenes.list().startup;
    if (first.empty()) {
        std::cerr << "busdriver: there is no start-up scene in the scene list\n";
        return false;
    }
    scenes.onLoaded = [this](const std::string& name) {
        sceneLoaded_ = true;
        if (hooks_.sceneLoaded) hooks_.sceneLoaded(options_, name);
    };
    // A scene refused later (a load asked for during play) shows the error screen too.
    scenes.onRefused = [&world, &scenes](const SceneProblems& problems) {
        std::cerr << "busdriver: the scene \"" << scenes.name() << "\" was refused:\n";
        for (const SceneProblem& p : problems) std::cerr << "  " << p.text() << "\n";
        ErrorScreen::show(world, scenes.name(), problems);
    };
    return scenes.loadNow(first);
}

bool GameApp::runEnded(const World& world) const {
    if (Application::quitRequested()) return true;
    const double limit = options_.maxSeconds;
    if (limit < 0) return false;
    // A paused game stops game time; the run still ends after this much frame time.
    return world.time().time + 1e-9 >= limit || world.time().unscaledTime >= limit * 4 + 60;
}

int GameApp::runHeadless(World& world) {
    std::unique_ptr<OffscreenContext> offscreen;
    bool wantShot = !options_.screenshot.empty();
    if (wantShot) {
        offscreen = std::make_unique<OffscreenContext>();
        if (!offscreen->ok()) {
            std::cerr << "busdriver: cannot draw offscreen: " << offscreen->error() << "\n";
            return 1;
        }
        world.service<RenderWorld>().setBackend(offscreen->createBackend());
    }
    // The picture has the size the window would have had.
    const int width = options_.windowWidth;
    const int height = options_.windowHeight;
    Screen::setSize(width, height);
    // Nothing shows the frames: the UI's quads are built only for a picture.
    world.service<UiSystem>().drawEachFrame = false;
    if (!loadFirstScene(world)) return 1;
    while (!runEnded(world)) {
        world.runFrame(kHeadlessFrameTime);
        if (wantShot && world.time().time + 1e-9 >= options_.screenshotAt) {
            if (!takeScreenshot(world, options_.screenshot, width, height)) {
                return 1;
            }
            wantShot = false;
            if (options_.maxSeconds < 0) break;  // the picture was what this run was for
        }
        // Screenshots the game asks for (the developer key) are drawn offscreen, which is
        // set up when the first one is asked for.
        ScreenshotRequest asked = Application::takeScreenshotRequest();
        if (!asked.file.empty()) {
            if (!offscreen) {
                offscreen = std::make_unique<OffscreenContext>();
                if (offscreen->ok())
                    world.service<RenderWorld>().setBackend(offscreen->createBackend());
            }
            if (offscreen->ok()) {
                takeScreenshot(world, asked.file, width, height, asked.scale);
            } else {
                Log::error(Log::cat("could not write the screenshot ", asked.file,
                                    ": cannot draw offscreen: ", offscreen->error()));
            }
        }
    }
    if (wantShot) {
        std::cerr << "busdriver: the run ended before the screenshot time; drawing it now\n";
        if (!takeScreenshot(world, options_.screenshot, width, height)) {
            return 1;
        }
    }
    return 0;
}

bool GameApp::takeScreenshot(World& world, const std::string& file, int width, int height,
                             int scale) {
    RenderWorld& render = world.service<RenderWorld>();
    UiSystem& ui = world.service<UiSystem>();
    // A picture larger than the screen keeps within what can be drawn offscreen.
    const int largest = std::max(width, height);
    if (largest * scale > CommandLine::kMaxWindowSide) {
        const int fits = std::max(1, CommandLine::kMaxWindowSide / largest);
        Log::warning(Log::cat("screenshot: ", scale, " times the screen is more than ",
                              CommandLine::kMaxWindowSide, " pixels wide; drawn at ", fits,
                              " times"));
        scale = fits;
    }
    // The UI is laid out for the larger screen while it is drawn, then for the screen again.
    Screen::setSize(width * scale, height * scale);
    render.drawFrame(width * scale, height * scale, &ui.buildDrawList());
    Image image;
    const bool written = render.readScreen(image) && Screenshot::writePng(file, image);
    if (scale != 1) {
        Screen::setSize(width, height);
        ui.buildDrawList();
    }
    if (!written) {
        std::cerr << "busdriver: could not write the screenshot " << file << "\n";
        return false;
    }
    return true;
}

int GameApp::runWindowed(World& world) {
    Window window;
    Window::Options shape;
    shape.width = options_.windowWidth;
    shape.height = options_.windowHeight;
    if (!window.open(shape)) {
        std::cerr << "busdriver: no window could be opened (is there a display?); "
                     "use --headless to run without one\n";
        if (options_.report) printReport(world, nullptr);
        return 1;
    }
    auto* sdlInput = new SdlInputSource();
    world.service<Input>().addSource(std::unique_ptr<InputSource>(sdlInput));
    world.service<AudioSystem>().openDevice();
    world.service<RenderWorld>().setBackend(window.createBackend());
    Screen::setSize(window.drawableWidth(), window.drawableHeight());
    Application::setBackendHook([] {
        SDL_ShowCursor(Application::cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
        SDL_SetRelativeMouseMode(Application::cursorLocked() ? SDL_TRUE : SDL_FALSE);
        if (Application::keepScreenAwake()) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    });
    // A refused first scene leaves its error screen up until the player closes the window.
    bool refused = !loadFirstScene(world);
    sceneLoaded_ = false;

    using Clock = std::chrono::steady_clock;
    FrameTimes frames;
    auto last = Clock::now();
    while (!runEnded(world)) {
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        world.runFrame(elapsed);

        WindowEvents events = sdlInput->takeWindowEvents();
        if (events.quitRequested) break;
        if (refused && Input::getKeyDown("Escape")) break;
        if (events.resized) window.onResized();
        bool altEnter = Input::getKeyDown("Return") &&
                        (Input::getKey("Left Alt") || Input::getKey("Right Alt"));
        if (Input::getKeyDown("F11") || altEnter) {
            window.toggleFullscreen();
            window.onResized();
        }
        Screen::setSize(window.drawableWidth(), window.drawableHeight());

        RenderWorld& render = world.service<RenderWorld>();
        render.drawFrame(window.drawableWidth(), window.drawableHeight(),
                         &world.service<UiSystem>().drawList());
        ScreenshotRequest asked = Application::takeScreenshotRequest();
        if (asked.scale > 1) {
            // Larger than the window: drawn again, into a screen of the renderer's own.
            render.setOwnScreen(true);
            takeScreenshot(world, asked.file, window.drawableWidth(), window.drawableHeight(),
                           asked.scale);
            render.setOwnScreen(false);
        } else if (!asked.file.empty()) {
            Image image;
            if (!render.readScreen(image) || !Screenshot::writePng(asked.file, image)) {
                Log::error(Log::cat("could not write the screenshot ", asked.file));
            }
        }
        window.swapBuffers();

        // A target frame rate caps the loop when vsync does not.
        int fps = world.time().targetFrameRate;
        if (fps > 0) {
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
        // The frames are counted from the first frame of the scene now shown: a frame that
        // loaded a scene belongs to neither.
        const double frameMs =
            std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        Application::setRealFrameMilliseconds(frameMs);
        if (sceneLoaded_) {
            frames = FrameTimes();
            sceneLoaded_ = false;
        } else {
            frames.add(frameMs);
        }
    }
    Application::setRealFrameMilliseconds(0);
    Application::setBackendHook(nullptr);
    // The report reads the level's values, so it is made before the world is emptied.
    if (options_.report) printReport(world, &frames);
    world.clear();
    return refused ? 1 : 0;
}

int GameApp::checkScenes() {
    World world;
    std::vector<std::string> names;
    int faults = 0;
    auto report = [&faults](const std::string& name, const SceneProblems& problems) {
        if (problems.empty()) {
            std::cout << name << ": ok\n";
            return;
        }
        faults += static_cast<int>(problems.size());
        for (const SceneProblem& p : problems) std::cout << p.text() << "\n";
    };
    const bool all = options_.checkScene == "all";
    if (all) {
        // The scene list itself is data too: an entry that is not a name is a fault.
        SceneProblems listProblems;
        names = SceneList::read(listProblems).scenes;
        report("scene list", listProblems);
    } else {
        names.push_back(options_.checkScene);
    }
    for (const std::string& name : names) report(name, SceneManager::check(name));
    // Templates built during play (buses, layouts, passengers, wheels) are checked on their own.
    if (all) {
        for (const std::string& name : SceneManager::templateNames()) {
            report("templates/" + name, SceneManager::checkTemplate(name));
        }
    }
    if (faults > 0) std::cout << faults << " problem" << (faults == 1 ? "" : "s") << " found\n";
    return faults > 0 ? 1 : 0;
}

void GameApp::printReport(World& world, const FrameTimes* frames) {
    std::string scene = world.service<SceneManager>().name();
    nlohmann::ordered_json report = RunReport::build(world, scene);
    if (frames) report["frames"] = frames->summary();
    std::cout << report.dump() << std::endl;
}

}  // namespace bd
