#include "platform/scene/TemplateLibrary.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/JsonTemplate.h"

namespace bd {

namespace {

bool validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' ||
               c == ' ';
    });
}

}  // namespace

TemplateLibrary& TemplateLibrary::instance() {
    static TemplateLibrary lib;
    return lib;
}

void TemplateLibrary::clear() {
    cache_.clear();
}

bool TemplateLibrary::find(const std::string& name, Template& out, SceneProblems& problems) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        out = it->second;
        return true;
    }
    if (!validName(name)) {
        problems.push_back({DataPaths::templatesDir(), "",
                            "\"" + name + "\" is not a template name (letters, digits, _ - / )"});
        return false;
    }
    std::string file = DataPaths::templatesDir() + "/" + name + ".json";
    auto doc = JsonFile::read(file, problems);
    if (!doc) return false;
    out = Template(name, std::make_shared<JsonTemplate>(name, file, doc));
    cache_[name] = out;
    return true;
}

}  // namespace bd
