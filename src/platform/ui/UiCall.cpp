/*
 * Reads calls wired in scene data and runs them when a control fires. Reading checks the fields,
 * stores the operation and optional argument, and resolves the target through a callback that
 * accepts only an object with a component offering the operation. Running looks the operation up
 * again on the target's components and logs a warning when the call cannot be delivered.
 */
#include "platform/ui/UiCall.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bd {

void UiCall::run(const MessageArg& value) const {
    GameObject* obj = target.get();
    if (!obj) {
        Log::warning(Log::cat("UI: the target of the wired call \"", op, "\" is gone"));
        return;
    }
    const MessageArg& a = hasArg ? arg : value;
    bool answered = false;
    // Copy: an operation may add or remove components.
    std::vector<Component*> comps;
    for (const auto& c : obj->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->isDestroyed() || !c->type().findOp(op)) continue;
        answered = true;
        // The operation is tried with the argument first, then without one, so an operation that
        // takes nothing can still be wired to a control that sends a value.
        if (!c->call(op, a) && !c->call(op)) {
            Log::warning(Log::cat("UI: ", obj->path(), ".", op, " does not take that argument"));
        }
    }
    if (!answered) Log::warning(Log::cat("UI: nothing on ", obj->path(), " answers \"", op, "\""));
}

void runAll(const std::vector<UiCall>& calls, const MessageArg& value) {
    // A copy, so a call may change the control's own list while it is being run.
    std::vector<UiCall> now = calls;
    for (const UiCall& c : now) c.run(value);
}

void readValue(const Json& v, UiCall& out, ReadContext& ctx) {
    if (!v.is_object()) {
        ctx.error("expected {\"target\": path, \"op\": name}, found " + jsonTypeName(v));
        return;
    }
    for (const auto& [key, value] : v.items()) {
        if (key != "target" && key != "op" && key != "arg")
            ctx.error("unknown field \"" + key + "\"");
    }
    if (!v.contains("op") || !v["op"].is_string() || v["op"].get<std::string>().empty()) {
        ctx.pushPath(".op");
        ctx.error("a wired call needs an operation name");
        ctx.popPath();
        return;
    }
    out.op = v["op"].get<std::string>();
    if (v.contains("arg")) {
        const Json& a = v["arg"];
        out.hasArg = true;
        // Integers are tested before numbers in general, since is_number() is true for both: 3
        // stays an int, 3.5 becomes a float, true becomes 1.
        if (a.is_boolean())
            out.arg = a.get<bool>() ? 1 : 0;
        else if (a.is_number_integer())
            out.arg = a.get<int>();
        else if (a.is_number())
            out.arg = a.get<float>();
        else if (a.is_string())
            out.arg = a.get<std::string>();
        else {
            ctx.pushPath(".arg");
            ctx.error("an argument is a number, a bool or a text, found " + jsonTypeName(a));
            ctx.popPath();
            // The rejected argument is treated as absent, so run() would send the control's value.
            out.hasArg = false;
        }
    }
    if (!v.contains("target")) {
        ctx.error("a wired call needs a target path");
        return;
    }
    ctx.pushPath(".target");
    UiCall* slot = &out;
    std::string op = out.op;
    // The callback writes through the address of `out`, which must therefore stay in place until
    // it has run; the operation name is captured by value.
    readObjectRef(v["target"], ctx, [slot, op](GameObject* obj, std::string& why) {
        if (!obj) {
            why = "a wired call needs a target";
            return false;
        }
        for (const auto& c : obj->components()) {
            if (c->type().findOp(op)) {
                slot->target = obj;
                return true;
            }
        }
        why = "nothing on " + obj->path() + " has the operation \"" + op + "\"";
        return false;
    });
    ctx.popPath();
}

}  // namespace bd
