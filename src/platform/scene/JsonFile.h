#pragma once
// Reads a JSON data file, turning a syntax error into a message with line and column. Data
// nested deeper than kMaxDepth arrays and objects is refused before it is read, so nothing that
// walks the data later can run out of stack.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/SceneProblem.h"

namespace bd {

class JsonFile {
public:
    static constexpr int kMaxDepth = 100;

    // Null and a problem added when the file is missing or not valid JSON.
    static std::shared_ptr<const nlohmann::json> read(const std::string& path,
                                                      SceneProblems& problems);
};

}  // namespace bd
