#pragma once
// One fault found in a scene or template file: which file, where in it, and what to fix.
#include <string>
#include <vector>

namespace bd {

struct SceneProblem {
    std::string file;
    std::string where;  // JSON path, e.g. objects[2].components[0].passengerFee
    std::string reason;
    std::string text() const { return file + ": " + (where.empty() ? "" : where + ": ") + reason; }
};

using SceneProblems = std::vector<SceneProblem>;

}  // namespace bd
