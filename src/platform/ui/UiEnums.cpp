/*
 * Turns scene values into UI enums, from either a name or an index. Each overload supplies its
 * enum's names to one shared reader, which reports a bad value together with the accepted names.
 */
#include "platform/ui/UiEnums.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bd {

namespace {
// A name's position in `names` is the enumerator's value, so each list must follow its enum's
// declaration order: for TextAnchor, both "MiddleCenter" and 4 give MiddleCenter. Names match
// exactly, including case. On an error `out` keeps the value it had.
template <class E>
void readNamed(const Json& v, E& out, ReadContext& ctx, const std::vector<const char*>& names) {
    if (v.is_number_integer()) {
        int i = v.get<int>();
        if (i >= 0 && i < int(names.size())) {
            out = static_cast<E>(i);
            return;
        }
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (s == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
    }
    // Reached by unknown names, indexes out of range and other types, including a fractional
    // number such as 1.0.
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    ctx.error("expected one of " + list + ", found " + v.dump());
}
}  // namespace

void readValue(const Json& v, TextAnchor& out, ReadContext& ctx) {
    readNamed(v, out, ctx,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
}
void readValue(const Json& v, ImageType& out, ReadContext& ctx) {
    readNamed(v, out, ctx, {"Simple", "Sliced", "Filled"});
}
void readValue(const Json& v, FillMethod& out, ReadContext& ctx) {
    readNamed(v, out, ctx, {"Horizontal", "Vertical", "Radial360"});
}
void readValue(const Json& v, SliderDirection& out, ReadContext& ctx) {
    readNamed(v, out, ctx, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}
void readValue(const Json& v, ScreenMatchMode& out, ReadContext& ctx) {
    readNamed(v, out, ctx, {"MatchWidthOrHeight", "Expand"});
}

}  // namespace bd
