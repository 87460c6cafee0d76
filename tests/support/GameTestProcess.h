#pragma once
// What every game test program sets up once: the process's save store in a fresh folder of
// its own, the game's data folder, and every scene type registered; and an input source that
// hands queued events to the input at the start of the next frame.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/input/InputSource.h"
#include "platform/scene/DataPaths.h"
#include "platform/store/SaveStore.h"

namespace bd::test {

// `name` tells the programs' folders apart; call it from each fixture, it acts once.
inline void prepareGameTestProcess(const char* name) {
    static bool done = [name] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("busdriver-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SaveStore::openInstance(dir.string());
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
};

}  // namespace bd::test
