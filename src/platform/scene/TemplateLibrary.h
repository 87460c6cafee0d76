#pragma once
// The templates under data/templates, read once and kept. A template name is its file's path
// under that folder without ".json" ("Passenger", "buses/CityBus").
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Template.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class TemplateLibrary {
public:
    static TemplateLibrary& instance();

    // False, with the reason in problems, when the name is invalid or the file is bad.
    bool find(const std::string& name, Template& out, SceneProblems& problems);
    void clear();  // forget what was read (tests, or after the data folder changed)

private:
    std::map<std::string, Template> cache_;
};

}  // namespace bd
