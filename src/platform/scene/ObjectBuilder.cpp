/*
 * Turns JSON nodes into objects and components of a `World`, going down the tree depth first. A
 * reference to another object is only queued on the way, because its target may not be built yet;
 * the caller runs `resolveReferences` once the tree stands. A fault is added to the problem list
 * and the walk goes on, so one run reports many, each with the place that the stack `path_` spells
 * out. Every push therefore needs its pop, on early exits too. Template nodes are built by their
 * own source and then adjusted here.
 */
#include "platform/scene/ObjectBuilder.h"

#include <cmath>
#include <sstream>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd {

using nlohmann::json;

namespace {
bool isComment(const std::string& key) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    return key.rfind("//", 0) == 0;
}

const char* const kObjectKeys[] = {"name",     "tag",      "layer", "active",
                                   "position", "rotation", "scale", "components",
                                   "children", "template", "set"};

// The sizes and masses a level designer can mean. A value outside its range (a scale of 0, a
// bus of a million tonnes) is refused where it is written rather than played as nonsense.
// `type` is a component type, or "" for the object's own keys; a list is checked value by value.
struct NumberRange {
    const char* type;
    const char* field;
    double min;
    double max;
    bool minIncluded;
    const char* unit;
};

// A field without a row here is not range checked. The upper bound is always included; the lower
// one only where the flag says so, so a `Rigidbody` mass of 100000 passes and one of 0 does not.
const NumberRange kNumberRanges[] = {
    {"", "scale", 0.001, 1000, true, "per axis"},
    {"Rigidbody", "mass", 0, 100000, false, "kg"},
    {"WheelCollider", "radius", 0.05, 3, true, "m"},
    {"WheelCollider", "mass", 0, 1000, false, "kg"},
    {"BoxCollider", "size", 0, 10000, true, "m"},
    {"SphereCollider", "radius", 0, 10000, true, "m"},
    {"CapsuleCollider", "radius", 0, 10000, true, "m"},
    {"CapsuleCollider", "height", 0, 10000, true, "m"},
};

const NumberRange* rangeOf(const std::string& type, const std::string& field) {
    for (const NumberRange& r : kNumberRanges) {
        if (type == r.type && field == r.field) return &r;
    }
    return nullptr;
}

// Empty when every number of `v` keeps within the range; otherwise why not. The scale's range
// holds for the size of each axis, so a mirrored axis (-1) is allowed.
std::string outOfRange(const NumberRange& r, const json& v) {
    // Holds pointers into `v`, not copies. Only one level of a list is opened: a list inside a
    // list counts as no number and is skipped below.
    std::vector<const json*> values;
    if (v.is_array()) {
        for (const json& e : v) values.push_back(&e);
    } else {
        values.push_back(&v);
    }
    const bool perAxis = std::string(r.field) == "scale";
    for (const json* e : values) {
        if (!e->is_number()) continue;  // the field's reader reports the wrong kind
        double x = e->get<double>();
        if (perAxis) x = std::fabs(x);
        // A mass of 0 is low because 0 <= 0, and reads "0 is outside what can be meant: above 0
        // and up to 100000 kg". A scale of -0.0005 becomes 0.0005, which is under 0.001 and
        // refused as well.
        const bool low = r.minIncluded ? x < r.min : x <= r.min;
        if (low || x > r.max) {
            std::ostringstream why;
            why << e->dump() << " is outside what can be meant: " << (r.minIncluded ? "" : "above ")
                << r.min << (r.minIncluded ? " to " : " and up to ") << r.max << " " << r.unit;
            return why.str();
        }
    }
    return {};
}

bool isObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys) {
        if (key == k) return true;
    }
    return false;
}
}  // namespace

ObjectBuilder::ObjectBuilder(World& world, std::string file, SceneProblems& problems)
    : world_(world),
      file_(std::move(file)),
      problems_(problems),
      problemsAtStart_(problems.size()) {}

// Joins the pieces of the stack and drops the leading dot, giving for example
// `objects[3]{Bus}.components[0]{Rigidbody}.mass`.
std::string ObjectBuilder::where() const {
    std::string w;
    for (const std::string& s : path_) w += s;
    if (!w.empty() && w[0] == '.') w.erase(0, 1);
    return w;
}

void ObjectBuilder::error(const std::string& reason) {
    problems_.push_back({file_, where(), reason});
}

std::vector<GameObject*> ObjectBuilder::buildScene(const json& doc) {
    std::vector<GameObject*> roots;
    if (!doc.is_object()) {
        error("a scene file holds an object with an \"objects\" array");
        return roots;
    }
    // Takes in the layer names before any object is built, so an object can use a layer by name
    // wherever the file puts "layers".
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "objects" || key == "include" || isComment(key)) continue;
        if (key == "layers") {
            pushPath(".layers");
            if (!it->is_object()) error("expected an object of layer number to name");
            // The type is tested again in the condition, so a value that is no object is reported
            // once and then not walked.
            for (auto l = it->begin(); it->is_object() && l != it->end(); ++l) {
                // Stays -1 when the key is not a number or does not fit an int, since `stoi`
                // throws then; the range check below reports both.
                int layer = -1;
                try {
                    layer = std::stoi(l.key());
                } catch (...) {
                }
                if (layer < 0 || layer >= Layers::kCount || !l->is_string()) {
                    error("layer \"" + l.key() + "\" must be a number 0..31 with a name");
                    continue;
                }
                Layers::setName(layer, l->get<std::string>());
            }
            popPath();
            continue;
        }
        pushPath("." + key);
        error("unknown key \"" + key + "\" (a scene has \"objects\", \"layers\" and \"include\")");
        popPath();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        error("a scene file needs an \"objects\" array");
        return roots;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        // The index is the one in the file, so places stay right when an earlier object failed and
        // is absent from `roots`.
        GameObject* o = buildObject((*objects)[i], nullptr, "objects[" + std::to_string(i) + "]");
        if (o) {
            roots.push_back(o);
            // Relative references are looked up among these roots, see `lookup`.
            sceneRoots_.push_back(o);
        }
    }
    return roots;
}

GameObject* ObjectBuilder::buildObject(const json& node, GameObject* parent,
                                       const std::string& whereNode) {
    // An index such as "[2]" joins its parent's key directly, anything else gets a dot. The empty
    // name of a template's root still pushes a piece, which keeps the pops in step.
    pushPath(whereNode.empty() || whereNode[0] == '[' ? whereNode : "." + whereNode);
    if (!node.is_object()) {
        error("expected an object node, found " + jsonTypeName(node));
        popPath();
        return nullptr;
    }
    if (auto n = node.find("name"); n != node.end() && n->is_string()) {
        // Appended to the node's own piece, so the one pop removes both.
        path_.back() += "{" + n->get<std::string>() + "}";
    }
    GameObject* obj = nullptr;
    if (node.contains("template")) {
        obj = buildInstance(node, parent);
    } else {
        std::string name = "Object";
        if (auto n = node.find("name"); n != node.end()) readValue(*n, name, *this);
        // The object exists before its keys are read and is returned even if some were faulty. A
        // caller that wants all or nothing has to look at the problem list, as
        // `JsonTemplate::build` does.
        obj = world_.createObject(name, parent);
        applyCommon(node, *obj, false);
        if (node.contains("set")) {
            pushPath(".set");
            error("\"set\" overrides fields of a template instance; this node has no template");
            popPath();
        }
    }
    popPath();
    return obj;
}

// Needs a node that has "template", which `buildObject` has checked: on a constant json,
// `operator[]` may not be asked for a missing key.
GameObject* ObjectBuilder::buildInstance(const json& node, GameObject* parent) {
    pushPath(".template");
    std::string name;
    readValue(node["template"], name, *this);
    Template t;
    GameObject* obj = nullptr;
    if (!name.empty() && findTemplate(name, t)) {
        // A JSON template can put its faults into this list. Any other source offers only the
        // plain `build`, so the general error below is all that is reported here.
        if (auto* jt = dynamic_cast<const JsonTemplate*>(t.source())) {
            obj = jt->build(world_, parent, problems_);
        } else {
            obj = t.source()->build(world_, parent);
        }
        if (!obj) error("template \"" + name + "\" could not be built");
    } else if (!name.empty()) {
        error("no template named \"" + name + "\"");
    }
    // Popped before the overrides, so their faults are placed under the node and not under its
    // "template" key.
    popPath();
    if (!obj) return nullptr;
    if (auto n = node.find("name"); n != node.end()) readValue(*n, obj->name, *this);
    // The node's own keys change what the template built, and "set" comes last: where both give
    // the same field of a component, "set" wins.
    applyCommon(node, *obj, true);
    if (auto s = node.find("set"); s != node.end()) {
        pushPath(".set");
        applySets(*s, *obj);
        popPath();
    }
    return obj;
}

void ObjectBuilder::applyCommon(const json& node, GameObject& obj, bool isInstance) {
    // This pass only reports unknown keys. The known ones are applied below in a fixed order,
    // whatever their order in the node.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (isComment(key)) continue;
        if (!isObjectKey(key)) {
            pushPath("." + key);
            error("unknown key \"" + key +
                  "\" (an object has name, tag, layer, active, position, rotation, scale, "
                  "components, children, template, set)");
            popPath();
        }
    }
    // Calls `fn` only when the key is present, so an absent key leaves the object's value alone;
    // for an instance that is the template's value.
    auto readKey = [&](const char* key, auto&& fn) {
        if (auto v = node.find(key); v != node.end()) {
            pushPath(std::string(".") + key);
            fn(*v);
            popPath();
        }
    };
    readKey("tag", [&](const json& v) { readValue(v, obj.tag, *this); });
    readKey("layer", [&](const json& v) {
        if (v.is_string()) {
            int l = Layers::nameToLayer(v.get<std::string>());
            if (l < 0) {
                error("no layer named \"" + v.get<std::string>() + "\"");
            } else {
                obj.layer = l;
            }
        } else {
            int l = 0;
            readValue(v, l, *this);
            if (l < 0 || l >= Layers::kCount) {
                error("a layer number is 0..31");
            } else {
                obj.layer = l;
            }
        }
    });
    readKey("position", [&](const json& v) {
        // Read into a copy of the current value, so whatever `readValue` leaves untouched stays as
        // it was. Rotation and scale work alike.
        Vec3 p = obj.localPosition();
        readValue(v, p, *this);
        obj.setLocalPosition(p);
    });
    readKey("rotation", [&](const json& v) {
        Quat q = obj.localRotation();
        readValue(v, q, *this);
        obj.setLocalRotation(q);
    });
    readKey("scale", [&](const json& v) {
        // The result of `rangeOf` is used without a null check, so the "scale" row has to stay in
        // `kNumberRanges`.
        if (std::string why = outOfRange(*rangeOf("", "scale"), v); !why.empty()) {
            error(why);
            return;
        }
        Vec3 s = obj.localScale();
        readValue(v, s, *this);
        obj.setLocalScale(s);
    });
    readKey("active", [&](const json& v) {
        bool a = true;
        readValue(v, a, *this);
        obj.setActive(a);
    });
    // By now the object has its tag, layer, place and active state, so its components are added to
    // an object already set up.
    readKey("components", [&](const json& v) { applyComponents(v, obj, isInstance); });
    readKey("children", [&](const json& v) {
        if (!v.is_array()) {
            error("expected an array of child objects");
            return;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            // For an instance these come on top of the template's own children. A null result
            // needs no handling, since the fault is already in the list.
            buildObject(v[i], &obj, "[" + std::to_string(i) + "]");
        }
    });
}

void ObjectBuilder::applyComponents(const json& list, GameObject& obj, bool merge) {
    if (!list.is_array()) {
        error("expected an array of components");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        pushPath("[" + std::to_string(i) + "]");
        std::string typeName;
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error("a component is an object with a \"type\"");
            popPath();
            continue;
        }
        typeName = entry["type"].get<std::string>();
        path_.back() += "{" + typeName + "}";
        const TypeInfo* type = Registry::find(typeName);
        if (!type) {
            error("unknown component type \"" + typeName + "\"");
        } else {
            // In an instance an entry changes the component the template already has, and adds one
            // only if the type is missing. In a plain object each entry adds a component, so one
            // type may appear twice.
            Component* c = merge ? obj.getComponent(*type) : nullptr;
            if (!c) c = obj.addComponent(*type);
            if (c) readComponentFields(entry, *c);
        }
        popPath();
    }
}

void ObjectBuilder::readComponentFields(const json& entry, Component& c) {
    const TypeInfo& type = c.type();
    // Field readers work on an untyped pointer, so the address must be that of the actual type,
    // which can differ from the `Component` pointer when a class has several bases.
    void* target = type.fromComponent ? type.fromComponent(&c) : &c;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || isComment(key)) continue;
        pushPath("." + key);
        // Belongs to the component itself and is tested before the type's fields, so a field
        // registered under this name would not be reached.
        if (key == "enabled") {
            bool on = true;
            readValue(*it, on, *this);
            c.setEnabled(on);
        } else if (const FieldInfo* f = type.findField(key)) {
            readField(type, *f, target, *it);
        } else {
            error("\"" + type.name + "\" has no field \"" + key + "\"");
        }
        popPath();
    }
}

void ObjectBuilder::readField(const TypeInfo& type, const FieldInfo& f, void* target,
                              const json& value) {
    // Checked before reading, so a refused value leaves the field as it was. Both "components" and
    // "set" come through here and obey the same ranges.
    if (const NumberRange* r = rangeOf(type.name, f.name)) {
        if (std::string why = outOfRange(*r, value); !why.empty()) {
            error(why);
            return;
        }
    }
    f.read(target, value, *this);
}

void ObjectBuilder::applySets(const json& sets, GameObject& root) {
    if (!sets.is_object()) {
        error("expected an object of \"Type.field\" or \"Child/Path/Type.field\" keys");
        return;
    }
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        const std::string& key = it.key();
        if (isComment(key)) continue;
        pushPath("[\"" + key + "\"]");
        // Splitting at the last slash first keeps dots in child names out of the way:
        // `Axle/Left/WheelCollider.radius` gives the child `Axle/Left`, the type `WheelCollider`
        // and the field `radius`.
        std::size_t slash = key.rfind('/');
        std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
        std::size_t dot = last.find('.');
        GameObject* target = childPath.empty() ? &root : root.find(childPath);
        // Refuses a key without a dot, with nothing before it (`.mass`) or with nothing after it
        // (`Rigidbody.`). The malformed key is reported ahead of a missing child.
        if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
            error("a key of \"set\" is \"Type.field\" or \"Child/Path/Type.field\"");
        } else if (!target) {
            error("the template has no child \"" + childPath + "\"");
        } else {
            std::string typeName = last.substr(0, dot);
            std::string field = last.substr(dot + 1);
            const TypeInfo* type = Registry::find(typeName);
            // Unlike "components", this adds nothing: a component the target lacks is a fault.
            Component* c = type ? target->getComponent(*type) : nullptr;
            if (!type) {
                error("unknown component type \"" + typeName + "\"");
            } else if (!c) {
                error("\"" + target->path() + "\" has no " + typeName);
            } else if (field == "enabled") {
                bool on = true;
                readValue(*it, on, *this);
                c->setEnabled(on);
            } else if (const FieldInfo* f = type->findField(field)) {
                readField(*type, *f, type->fromComponent ? type->fromComponent(c) : c, *it);
            } else {
                error("\"" + typeName + "\" has no field \"" + field + "\"");
            }
        }
        popPath();
    }
}

void ObjectBuilder::resolveObject(const std::string& path,
                                  std::function<bool(GameObject*, std::string&)> assign) {
    if (path.empty()) {
        error("an object path may not be empty (use null for none)");
        return;
    }
    // The place is written down now, because `path_` will have moved on when the reference is
    // resolved. Refusing the empty path above is what lets `lookup` read the first character
    // unchecked.
    pending_.push_back({path, where(), std::move(assign)});
}

GameObject* ObjectBuilder::lookup(const std::string& path) const {
    // A leading slash searches all roots of the world: `/City/Bus/Door` looks for a root `City`
    // and in it for `Bus/Door`. Roots may share a name, so one without the rest of the path does
    // not end the search.
    if (path[0] == '/') {
        std::string rest = path.substr(1);
        std::size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        for (GameObject* r : world_.roots()) {
            if (r->name != first) continue;
            if (slash == std::string::npos) return r;
            if (GameObject* hit = r->find(rest.substr(slash + 1))) return hit;
        }
        return nullptr;
    }
    // Inside a template a relative path never leaves the copy, so two copies do not point into
    // each other. A single dot means the root itself, whatever it is called.
    if (templateRoot_) {
        if (path == ".") return templateRoot_;
        return templateRoot_->find(path);
    }
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Only roots this builder made, in file order, so a relative path does not hit an object of
    // the same name from elsewhere in the world.
    for (GameObject* r : sceneRoots_) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void ObjectBuilder::resolveReferences() {
    // Works on a list of its own, so a reference queued during an `assign` cannot disturb the
    // loop. The clear is needed because a moved-from container may hold anything.
    auto pending = std::move(pending_);
    pending_.clear();
    for (PendingRef& p : pending) {
        GameObject* target = lookup(p.path);
        if (!target) {
            // Uses the place kept with the reference; `error` would report where the builder
            // stands now.
            problems_.push_back({file_, p.where, "no object at path \"" + p.path + "\""});
            continue;
        }
        std::string why;
        // The target exists but the receiver may still turn it down, and then says why.
        if (!p.assign(target, why)) {
            problems_.push_back({file_, p.where, "\"" + p.path + "\": " + why});
        }
    }
}

bool ObjectBuilder::findTemplate(const std::string& name, Template& out) {
    SceneProblems found;
    bool ok = TemplateLibrary::instance().find(name, out, found);
    // Passed on even when the template was found, so what the library noticed is not lost.
    for (SceneProblem& p : found) problems_.push_back(std::move(p));
    return ok;
}

}  // namespace bd
