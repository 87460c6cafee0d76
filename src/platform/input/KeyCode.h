#pragma once
// A key named in scene data, by the keyboard's own key name ("Delete", "Return", "F1", "M").
// Scene data that names a key the keyboard does not have is refused when it loads, so a
// misspelt binding shows up at once instead of never firing.
#include <string>

#include "platform/core/Reflect.h"

namespace bd {

struct KeyCode {
    std::string name;
};

// True when `name` is a key name the keyboard gives (any letter case).
bool isKeyName(const std::string& name);

void readValue(const Json& v, KeyCode& out, ReadContext& ctx);

}  // namespace bd
