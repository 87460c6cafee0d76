#include "sound/EngineMix.h"

#include <algorithm>
#include <cmath>

namespace bd {

EngineMix EngineMix::at(float gas, float revs) {
    const float g = std::clamp(std::isfinite(gas) ? gas : 0.0f, 0.0f, 1.0f);
    const float r = std::clamp(std::isfinite(revs) ? revs : 0.0f, 0.0f, 1.0f);
    // Gas brings in the rev-up layer; what the gas leaves is shared between the idle and the
    // coast by how high the engine turns.
    EngineMix m;
    m.rev = g;
    m.coast = (1 - g) * r;
    m.idle = (1 - g) * (1 - r);
    return m;
}

float EngineMix::volume(float w) {
    return std::sqrt(std::clamp(w, 0.0f, 1.0f));
}

}  // namespace bd
