/*
 * Builds materials from scene data and keeps the table that lets several mentions of one name
 * share one object. `readValue` turns a string or an object into a material, going through
 * `MaterialLibrary::named` whenever a name is given, and fills the fields through the reflection
 * table that `describe` sets up.
 */
#include "platform/render/Material.h"

#include <map>
#include <nlohmann/json.hpp>

namespace bd {

namespace {
std::map<std::string, std::shared_ptr<Material>>& library() {
    static std::map<std::string, std::shared_ptr<Material>> materials;
    return materials;
}
}  // namespace

std::shared_ptr<Material> Material::make(Color color) {
    auto m = std::make_shared<Material>();
    m->baseColor = color;
    return m;
}

int Material::queue() const {
    if (renderQueue >= 0) return renderQueue;
    return transparent ? kTransparentQueue : kOpaqueQueue;
}

void Material::describe(Describe<Material>& d) {
    d.field("color", &Material::baseColor)
        .field("emission", &Material::emission)
        .field("emissionColor", &Material::emissionColor)
        .field("transparent", &Material::transparent)
        .field("renderQueue", &Material::renderQueue)
        .op("EnableEmission", &Material::enableEmission)
        .op("DisableEmission", &Material::disableEmission);
}

// The table and the caller share ownership, so a later change through either pointer shows
// everywhere the name was used.
std::shared_ptr<Material> MaterialLibrary::named(const std::string& name) {
    auto& lib = library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = name;
    lib.emplace(name, m);
    return m;
}

// Drops only the table's own references: a material still held elsewhere lives on, but the next
// mention of its name makes a new one.
void MaterialLibrary::clear() {
    library().clear();
}

// The early returns leave `out` as it was.
void readValue(const Json& v, std::shared_ptr<Material>& out, ReadContext& ctx) {
    if (v.is_string()) {
        std::string name = v.get<std::string>();
        if (name.empty()) {
            ctx.error("a material name must not be empty");
            return;
        }
        out = MaterialLibrary::named(name);
        return;
    }
    if (!v.is_object()) {
        ctx.error("expected a material name or an object, found " + jsonTypeName(v));
        return;
    }
    std::shared_ptr<Material> m;
    auto nameIt = v.find("name");
    if (nameIt != v.end()) {
        if (!nameIt->is_string() || nameIt->get<std::string>().empty()) {
            ctx.pushPath(".name");
            ctx.error("expected a non-empty text");
            ctx.popPath();
            return;
        }
        m = MaterialLibrary::named(nameIt->get<std::string>());
    } else {
        m = std::make_shared<Material>();
    }
    // For a named material the fields are written into the shared object, so a second object with
    // the same name changes only the fields it lists and keeps the rest.
    const TypeInfo& type = TypeInfo::of<Material>();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "name") continue;
        ctx.pushPath("." + it.key());
        if (const FieldInfo* f = type.findField(it.key())) {
            f->read(m.get(), it.value(), ctx);
        } else {
            ctx.error("unknown field \"" + it.key() + "\"");
        }
        ctx.popPath();
    }
    out = std::move(m);
}

}  // namespace bd
