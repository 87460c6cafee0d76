#pragma once
// One registry of component and data types. Each class describes itself once, in a static
// `describe(Describe<T>&)`: its fields (what scene data may set) and its named operations
// (what delayed calls, named messages, UI bindings and scene wiring may call).
//
//   static void describe(Describe<BusStop>& d) {
//       d.field("passengerFee", &BusStop::passengerFee)
//        .op("OnBusStopEnter", &BusStop::OnBusStopEnter);
//   }
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MessageArg.h"
#include "platform/core/Ref.h"

namespace bd {

class Component;
class GameObject;
class Template;
using Json = nlohmann::json;

// What a field reader can ask of whoever is reading data: where it is (for messages), how to
// report a fault, how to resolve object paths once every object exists, and templates.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual void pushPath(std::string segment) = 0;  // ".speed", "[2]"
    virtual void popPath() = 0;
    virtual void error(const std::string& reason) = 0;
    // `assign` is called with the object at `path` once the whole file is built; a path that
    // names nothing is an error reported by the context.
    virtual void resolveObject(const std::string& path,
                               std::function<bool(GameObject*, std::string& why)> assign) = 0;
    virtual bool findTemplate(const std::string& name, Template& out) = 0;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* target, const Json& value, ReadContext& ctx)> read;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Returns false (and leaves the target alone) when the argument cannot be converted.
    std::function<bool(void* target, const MessageArg& arg)> call;
};

enum Hook : unsigned { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4 };

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;  // components only
    void* (*fromComponent)(Component*) = nullptr;        // Component* -> T* as void*
    unsigned unusedHooks = 0;                            // learned at run time

    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;

    template <class T>
    static TypeInfo& of();
};

// A readable C++ type name, for types that were never registered under a name.
std::string readableTypeName(const char* mangled);

// Scalar readers; each reports a wrong value type through the context.
void readValue(const Json& v, bool& out, ReadContext& ctx);
void readValue(const Json& v, int& out, ReadContext& ctx);
void readValue(const Json& v, float& out, ReadContext& ctx);
void readValue(const Json& v, double& out, ReadContext& ctx);
void readValue(const Json& v, std::string& out, ReadContext& ctx);
void readValue(const Json& v, Vec2& out, ReadContext& ctx);
void readValue(const Json& v, Vec3& out, ReadContext& ctx);
void readValue(const Json& v, Vec4& out, ReadContext& ctx);
void readValue(const Json& v, Quat& out, ReadContext& ctx);   // Euler degrees [x, y, z]
void readValue(const Json& v, Color& out, ReadContext& ctx);  // [r,g,b(,a)] or "#rrggbb(aa)"
void readValue(const Json& v, Template& out, ReadContext& ctx);
void readObjectRef(const Json& v, ReadContext& ctx,
                   std::function<bool(GameObject*, std::string& why)> assign);

// Access to arrays and objects without the JSON library in every header.
bool isArray(const Json& v);
bool isObject(const Json& v);
std::size_t arraySize(const Json& v);
const Json& arrayAt(const Json& v, std::size_t i);
std::vector<std::string> objectKeys(const Json& v);
const Json& objectAt(const Json& v, const std::string& key);
std::string jsonTypeName(const Json& v);

// Component lookup used by Ref<Component> fields (defined with GameObject): the first
// component of the object that `isA` accepts, so a field of a base class takes a derived one.
Component* findComponentOn(GameObject* obj, bool (*isA)(Component*));

template <class T>
class Describe;

template <class T>
concept Described = requires(class Describe<T>& d) {
    T::describe(d);
};

template <class T>
void readValue(const Json& v, std::vector<T>& out, ReadContext& ctx);
template <class T>
void readValue(const Json& v, Ref<T>& out, ReadContext& ctx);
template <class T>
requires std::is_enum_v<T>
void readValue(const Json& v, T& out, ReadContext& ctx);
template <Described T>
requires(!std::is_base_of_v<Component, T>) void readValue(const Json& v, T& out, ReadContext& ctx);

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class F>
    Describe& field(const char* name, F T::*member) {
        info_.fields.push_back(FieldInfo{name, typeid(F).name(),
                                         [member](void* target, const Json& v, ReadContext& ctx) {
                                             readValue(v, static_cast<T*>(target)->*member, ctx);
                                         }});
        return *this;
    }

    Describe& op(const char* name, void (T::*fn)()) {
        return addOp(name, ArgKind::None, [fn](T& t, const MessageArg&) {
            (t.*fn)();
            return true;
        });
    }
    Describe& op(const char* name, void (T::*fn)(int)) {
        return addOp(name, ArgKind::Int, [fn](T& t, const MessageArg& a) {
            if (auto* i = std::get_if<int>(&a)) return (t.*fn)(*i), true;
            if (auto* f = std::get_if<float>(&a)) return (t.*fn)(static_cast<int>(*f)), true;
            return false;
        });
    }
    Describe& op(const char* name, void (T::*fn)(bool)) {
        return addOp(name, ArgKind::Bool, [fn](T& t, const MessageArg& a) {
            if (auto* i = std::get_if<int>(&a)) return (t.*fn)(*i != 0), true;
            if (auto* f = std::get_if<float>(&a)) return (t.*fn)(*f != 0.0f), true;
            return false;
        });
    }
    Describe& op(const char* name, void (T::*fn)(float)) {
        return addOp(name, ArgKind::Float, [fn](T& t, const MessageArg& a) {
            if (auto* f = std::get_if<float>(&a)) return (t.*fn)(*f), true;
            if (auto* i = std::get_if<int>(&a)) return (t.*fn)(static_cast<float>(*i)), true;
            return false;
        });
    }
    Describe& op(const char* name, void (T::*fn)(const std::string&)) {
        return addOp(name, ArgKind::Text, [fn](T& t, const MessageArg& a) {
            if (auto* s = std::get_if<std::string>(&a)) return (t.*fn)(*s), true;
            return false;
        });
    }

    // Takes over the fields and operations of a described base class.
    template <class B>
    Describe& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo& b = TypeInfo::of<B>();
        for (const FieldInfo& f : b.fields) {
            info_.fields.push_back(
                {f.name, f.typeName, [r = f.read](void* t, const Json& v, ReadContext& c) {
                     r(static_cast<B*>(static_cast<T*>(t)), v, c);
                 }});
        }
        for (const OpInfo& o : b.ops) {
            info_.ops.push_back({o.name, o.arg, [c = o.call](void* t, const MessageArg& a) {
                                     return c(static_cast<B*>(static_cast<T*>(t)), a);
                                 }});
        }
        return *this;
    }

private:
    template <class Fn>
    Describe& addOp(const char* name, ArgKind kind, Fn fn) {
        info_.ops.push_back(OpInfo{name, kind, [fn](void* target, const MessageArg& a) {
                                       return fn(*static_cast<T*>(target), a);
                                   }});
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeInfo::of() {
    static TypeInfo* info = [] {
        auto* t = new TypeInfo;
        t->name = readableTypeName(typeid(T).name());
        if constexpr (std::is_base_of_v<Component, T>) {
            t->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                t->create = [] { return std::unique_ptr<Component>(new T()); };
            }
        }
        if constexpr (Described<T>) {
            Describe<T> d(*t);
            T::describe(d);
        }
        return t;
    }();
    return *info;
}

// Type names for scene data. Registration is explicit, one line per class, in the folder that
// owns the classes.
class Registry {
public:
    template <class T>
    static void add(const std::string& name) {
        TypeInfo& t = TypeInfo::of<T>();
        t.name = name;
        types()[name] = &t;
    }
    static const TypeInfo* find(std::string_view name);
    static std::vector<std::string> names();

private:
    static std::map<std::string, TypeInfo*, std::less<>>& types();
};

template <class T>
void readValue(const Json& v, std::vector<T>& out, ReadContext& ctx) {
    if (!isArray(v)) {
        ctx.error("expected an array, found " + jsonTypeName(v));
        return;
    }
    out.clear();
    out.resize(arraySize(v));
    for (std::size_t i = 0; i < out.size(); ++i) {
        ctx.pushPath("[" + std::to_string(i) + "]");
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            readValue(arrayAt(v, i), b, ctx);
            out[i] = b;
        } else {
            readValue(arrayAt(v, i), out[i], ctx);
        }
        ctx.popPath();
    }
}

template <class T>
void readValue(const Json& v, Ref<T>& out, ReadContext& ctx) {
    Ref<T>* slot = &out;
    readObjectRef(v, ctx, [slot](GameObject* obj, std::string& why) {
        if constexpr (std::is_same_v<T, GameObject>) {
            *slot = obj;
            return true;
        } else {
            Component* c =
                obj ? findComponentOn(obj,
                                      [](Component* x) { return dynamic_cast<T*>(x) != nullptr; })
                    : nullptr;
            if (obj && !c) {
                why = "the object has no " + TypeInfo::of<T>().name;
                return false;
            }
            *slot = static_cast<T*>(c);
            return true;
        }
    });
}

template <class T>
requires std::is_enum_v<T>
void readValue(const Json& v, T& out, ReadContext& ctx) {
    int i = static_cast<int>(out);
    readValue(v, i, ctx);
    out = static_cast<T>(i);
}

template <Described T>
requires(!std::is_base_of_v<Component, T>) void readValue(const Json& v, T& out, ReadContext& ctx) {
    if (!isObject(v)) {
        ctx.error("expected an object, found " + jsonTypeName(v));
        return;
    }
    const TypeInfo& type = TypeInfo::of<T>();
    for (const std::string& key : objectKeys(v)) {
        ctx.pushPath("." + key);
        if (const FieldInfo* f = type.findField(key)) {
            f->read(&out, objectAt(v, key), ctx);
        } else {
            ctx.error("unknown field \"" + key + "\"");
        }
        ctx.popPath();
    }
}

}  // namespace bd
