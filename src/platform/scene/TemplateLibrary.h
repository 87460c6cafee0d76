#pragma once
// The templates under data/templates, read once and kept. A template name is its file's path
// under that folder without ".json" ("Passenger", "buses/CityBus"). A template that leads back
// to itself through the templates it names (an instance inside it, or a template field such as
// a stop's passenger template) would grow without end when played, and is refused.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class TemplateLibrary {
public:
    static constexpr std::size_t kMaxChain = 64;  // templates naming templates, one inside another

    static TemplateLibrary& instance();

    // False, with the reason in problems, when the name is invalid or the file is bad.
    bool find(const std::string& name, Template& out, SceneProblems& problems);
    void clear();  // forget what was read (tests, or after the data folder changed)

private:
    // Reads and checks one template; `circle` is set when it is part of a circle.
    bool load(const std::string& name, Template& out, SceneProblems& problems, bool& circle);

    std::map<std::string, Template> cache_;
    std::vector<std::string> loading_;  // the chain of templates being read, outermost first
};

}  // namespace bd
