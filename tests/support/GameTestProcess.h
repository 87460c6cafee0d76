#pragma once
// What every game test program sets up once: the process's save store in a fresh folder of
// its own, the game's data folder, and every scene type registered; an input source that
// hands queued events to the input at the start of the next frame; and the services a whole
// scene runs on, at a 1280x720 screen, fed by such a source.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

namespace bd::test {

// `name` tells the programs' folders apart; call it from each fixture, it acts once.
inline void prepareGameTestProcess(const char* name) {
    static bool done = [name] {
        SaveStore::openInstance(programTempDir("busdriver-" + std::string(name)).path());
        DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
        registerGameTypes();
        return true;
    }();
    (void)done;
}

class QueuedInput : public InputSource {
public:
    std::vector<InputEvent> pending;
    void poll(World&, std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    // A key (or pad button) going down or up, handed over at the next frame.
    void key(const std::string& name, bool down, InputEvent::Type type = InputEvent::Type::Key) {
        InputEvent e;
        e.type = type;
        e.name = name;
        e.down = down;
        pending.push_back(e);
    }
};

// Input, UI, audio, drawing and scene loading for `world` at a 1280x720 screen, with a queued
// input source; returns the source.
inline QueuedInput* openSceneServices(World& world) {
    Screen::setSize(1280, 720);
    auto source = std::make_unique<QueuedInput>();
    QueuedInput* queued = source.get();
    world.service<Input>().addSource(std::move(source));
    world.service<UiSystem>();
    world.service<AudioSystem>();
    world.service<RenderWorld>();
    world.service<SceneManager>();
    return queued;
}

}  // namespace bd::test
