#pragma once
// The one argument a named message or a wired call may carry: none, an int, a float or a text.
#include <string>
#include <variant>

namespace bd {

using MessageArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgKind { None, Int, Float, Bool, Text };

}  // namespace bd
