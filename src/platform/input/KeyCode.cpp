/*
 * Checks key names against SDL's table and reads one from scene data; a refused value is reported
 * through ctx and leaves out unchanged.
 */
#include "platform/input/KeyCode.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

namespace bd {

bool isKeyName(const std::string& name) {
    // An empty name is refused before SDL is asked.
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

void readValue(const Json& v, KeyCode& out, ReadContext& ctx) {
    if (!v.is_string()) {
        ctx.error("expected a key name, found " + jsonTypeName(v));
        return;
    }
    std::string name = v.get<std::string>();
    if (!isKeyName(name)) {
        ctx.error("unknown key \"" + name + "\"");
        return;
    }
    out.name = name;
}

}  // namespace bd
