/*
 * Finds templates by name, reading each file on first use and keeping the good ones in a cache.
 * Before a template is accepted, load calls itself for the names that namedTemplates collects from
 * the JSON, with loading_ holding the chain of templates still being read. Meeting a name already
 * in that chain means a circle, and the circle flag carries the refusal up to the outermost call.
 * Other faults in a named template do not refuse the one that names it.
 */
#include "platform/scene/TemplateLibrary.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/JsonTemplate.h"

namespace bd {

namespace {

// Matches a single template or a list of them, the two shapes addNames can read.
bool isTemplateField(const FieldInfo& f) {
    return f.typeName == typeid(Template).name() ||
           f.typeName == typeid(std::vector<Template>).name();
}

// Takes a string or an array of strings. Other values, null included, add nothing and are not
// reported here.
void addNames(const nlohmann::json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    if (!v.is_array()) return;
    for (const nlohmann::json& e : v) {
        if (e.is_string()) out.push_back(e.get<std::string>());
    }
}

// Every template a template's data names: instances of templates among its objects, template
// fields of its components and template fields given by "set".
std::vector<std::string> namedTemplates(const nlohmann::json& doc) {
    std::vector<std::string> names;
    // An explicit stack replaces recursion, so deeply nested children do not use up the call
    // stack. Children are visited last first, which affects only the order of the names.
    std::vector<const nlohmann::json*> open = {&doc};
    while (!open.empty()) {
        const nlohmann::json& node = *open.back();
        open.pop_back();
        if (!node.is_object()) continue;
        if (auto t = node.find("template"); t != node.end()) addNames(*t, names);
        if (auto list = node.find("components"); list != node.end() && list->is_array()) {
            for (const nlohmann::json& c : *list) {
                auto type = c.is_object() ? c.find("type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string()) continue;
                // An unknown type or field is passed over without a fault, as this pass only
                // gathers names.
                const TypeInfo* info = Registry::find(type->get<std::string>());
                for (auto it = c.begin(); info && it != c.end(); ++it) {
                    const FieldInfo* f = info->findField(it.key());
                    if (f && isTemplateField(*f)) addNames(*it, names);
                }
            }
        }
        if (auto sets = node.find("set"); sets != node.end() && sets->is_object()) {
            for (auto it = sets->begin(); it != sets->end(); ++it) {
                const std::string& key = it.key();
                // The type and field follow the last slash, so dots in the child path do no harm:
                // "Body/Stop.fee" gives the type "Stop" and the field "fee". A key without a dot
                // there is skipped.
                const std::size_t slash = key.rfind('/');
                const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
                const std::size_t dot = last.find('.');
                if (dot == std::string::npos) continue;
                const TypeInfo* info = Registry::find(last.substr(0, dot));
                const FieldInfo* f = info ? info->findField(last.substr(dot + 1)) : nullptr;
                if (f && isTemplateField(*f)) addNames(*it, names);
            }
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (const nlohmann::json& child : *children) open.push_back(&child);
        }
    }
    return names;
}

// Keeps the name inside the templates folder: a slash may separate subfolders but not come first,
// and dots are refused altogether, so "buses/CityBus" passes and "../x" does not.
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
    bool circle = false;
    return load(name, out, problems, circle);
}

// The caller must pass circle as false, since it is only ever set to true here. out is written
// only on success.
bool TemplateLibrary::load(const std::string& name, Template& out, SceneProblems& problems,
                           bool& circle) {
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
    // This test must come before the file is read, or a circle would recurse until the depth
    // limit. For A naming B and B naming A, the chain is [A, B] when A comes up again, and the
    // message shows "A -> B -> A".
    if (auto again = std::find(loading_.begin(), loading_.end(), name); again != loading_.end()) {
        std::string chain;
        for (auto it = again; it != loading_.end(); ++it) chain += *it + " -> ";
        problems.push_back({file, "",
                            "the template \"" + name + "\" contains itself (" + chain + name +
                                "): it would grow without end"});
        circle = true;
        return false;
    }
    // Up to 64 templates can be in the chain; one more is refused.
    if (loading_.size() >= kMaxChain) {
        problems.push_back({file, "",
                            "templates inside templates deeper than " + std::to_string(kMaxChain) +
                                " (from \"" + loading_.front() + "\")"});
        circle = true;  // refused all the way up, as a circle is
        return false;
    }
    auto doc = JsonFile::read(file, problems);
    if (!doc) return false;
    // Every template it names is read first, so that a circle through them is found now. A
    // template that is missing or faulty is reported where it is used, when it is built.
    loading_.push_back(name);
    for (const std::string& named : namedTemplates(*doc)) {
        Template t;
        // Faults are gathered apart and passed on only for a circle or a chain that is too deep;
        // others are dropped here.
        SceneProblems found;
        bool inCircle = false;
        if (!load(named, t, found, inCircle) && inCircle) {
            problems.insert(problems.end(), found.begin(), found.end());
            circle = true;
            break;
        }
    }
    // Reached after the break too, so the chain is back as it was for the caller. Only then is a
    // refused template turned away.
    loading_.pop_back();
    if (circle) return false;
    out = Template(name, std::make_shared<JsonTemplate>(name, file, doc));
    // Only accepted templates are cached, so a failed one is read again at the next request.
    cache_[name] = out;
    return true;
}

}  // namespace bd
