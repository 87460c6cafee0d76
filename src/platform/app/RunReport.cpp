/*
 * Builds the report from null defaults, then the installed filler's values, then the engine's own,
 * so later steps win.
 */
#include "platform/app/RunReport.h"

#include <cmath>

#include "platform/core/World.h"

namespace bd {

namespace {
RunReport::Filler& filler() {
    static RunReport::Filler f;
    return f;
}
}  // namespace

void RunReport::setFiller(Filler f) {
    filler() = std::move(f);
}

nlohmann::ordered_json RunReport::build(World& world, const std::string& sceneName) {
    nlohmann::ordered_json r;
    r["scene"] = sceneName;
    // Ordered JSON keeps insertion order, so the keys stay in this order whatever the filler
    // assigns first.
    for (const char* key : {"state", "failReason", "level", "coins", "earnedCoins", "stars",
                            "crashes", "passengersOnBoard", "fuel", "busSpeed", "busPosition"}) {
        r[key] = nullptr;
    }
    if (filler()) filler()(r);
    r["scene"] = sceneName;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    r["gameTime"] = std::round(world.time().time * 1000.0) / 1000.0;
    return r;
}

}  // namespace bd
