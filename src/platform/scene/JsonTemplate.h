#pragma once
// A template read from a file. Building reads the file's nodes again each time, so every copy
// gets fresh components and its references point inside the copy.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Template.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class JsonTemplate : public TemplateSource {
public:
    JsonTemplate(std::string name, std::string file, std::shared_ptr<const nlohmann::json> doc)
        : name_(std::move(name)), file_(std::move(file)), doc_(std::move(doc)) {}

    // Logs what is wrong and builds nothing when the template is faulty.
    GameObject* build(World& world, GameObject* parent) const override;
    // The same, handing the faults to the caller.
    GameObject* build(World& world, GameObject* parent, SceneProblems& problems) const;

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> doc_;
};

}  // namespace bd
