// Feeds arbitrary text to the input-script reader: it must refuse a bad script with a message,
// and a script it accepts must play through without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        bd::Log::setSink([](bd::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = bd::ScriptedInput::parse(text, "fuzz.json", error);
    if (!script) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // Play the accepted script: a few frames of game time, every event handed out once.
    bd::World world;
    std::vector<bd::InputEvent> events;
    for (int frame = 0; frame < 8 && !script->finished(); ++frame) {
        world.runFrame(0.5);
        script->poll(world, events);
    }
    return 0;
}
