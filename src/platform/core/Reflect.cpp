/*
 * Looks up described types, fields and operations by name, and turns JSON values into C++ ones.
 * The templates in the header walk arrays and objects through the small access functions here and
 * call a readValue() overload for each element or field. A reader that meets a wrong value reports
 * it to the ReadContext and returns normally, so reading carries on and one pass can report
 * several faults. References to objects are the exception to immediate assignment: they are handed
 * to the context to be filled in later.
 */
#include "platform/core/Reflect.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Template.h"

namespace bd {

std::string readableTypeName(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null. The text was copied into name first.
    std::free(plain);
    // Scene data names types without their namespace.
    std::size_t colon = name.rfind("::");
    // Keeps what follows the last "::", so "bd::BusStop" becomes "BusStop".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    // The first match wins. If a class and its described base share a field name, the one added
    // earlier is found.
    for (const FieldInfo& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const OpInfo& o : ops) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

std::map<std::string, TypeInfo*, std::less<>>& Registry::types() {
    // A local static is built on first use, so types can be registered from any static
    // initializer. The transparent std::less<> lets find() search by string_view without building
    // a string.
    static std::map<std::string, TypeInfo*, std::less<>> t;
    return t;
}

const TypeInfo* Registry::find(std::string_view name) {
    auto& t = types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, info] : types()) out.push_back(name);
    return out;
}

std::string jsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        // The parser stores non-negative whole numbers as unsigned, so both kinds get the same
        // wording.
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

bool isArray(const Json& v) {
    return v.is_array();
}
bool isObject(const Json& v) {
    return v.is_object();
}
std::size_t arraySize(const Json& v) {
    // A value that is not an array counts as empty instead of failing.
    return v.is_array() ? v.size() : 0;
}
const Json& arrayAt(const Json& v, std::size_t i) {
    // at() throws on a bad index or a value that is not an array, so callers check with isArray()
    // and arraySize() first.
    return v.at(i);
}
const Json& objectAt(const Json& v, const std::string& key) {
    return v.at(key);
}

std::vector<std::string> objectKeys(const Json& v) {
    std::vector<std::string> keys;
    if (!v.is_object()) return keys;
    // The library's default object is a sorted map, so fields are read in alphabetical order, not
    // in the order written in the data.
    for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
    return keys;
}

namespace {
void wrongType(const Json& v, const char* expected, ReadContext& ctx) {
    ctx.error(std::string("expected ") + expected + ", found " + jsonTypeName(v));
}

// Reads n numbers from an array into out; false (with the fault reported) otherwise.
bool readNumbers(const Json& v, float* out, std::size_t minCount, std::size_t maxCount,
                 const char* expected, ReadContext& ctx) {
    // Checking the count first also protects out, which has room for maxCount numbers only.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        wrongType(v, expected, ctx);
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            wrongType(v, expected, ctx);
            return false;
        }
        // On a failure part way through, out already holds the earlier numbers. Callers therefore
        // pass a local array and copy it only on success.
        out[i] = v[i].get<float>();
        // A value such as 1e39 is a valid double but becomes infinity as a float.
        if (!std::isfinite(out[i])) {
            ctx.error("a number too large to use (" + v[i].dump() + ")");
            return false;
        }
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void readValue(const Json& v, bool& out, ReadContext& ctx) {
    // On a fault out is left alone, so the field keeps the default its class gave it.
    if (!v.is_boolean()) return wrongType(v, "true or false", ctx);
    out = v.get<bool>();
}

void readValue(const Json& v, int& out, ReadContext& ctx) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        long long x = v.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) return ctx.error("the whole number is out of range");
        out = static_cast<int>(x);
        return;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Accepts a whole number written with a point or exponent, such as 3.0 or 1e3, while 2.5
        // falls through to the error. The bound keeps the cast inside the range of int.
        if (std::floor(d) == d && std::fabs(d) < 2e9) {
            out = static_cast<int>(d);
            return;
        }
    }
    wrongType(v, "a whole number", ctx);
}

void readValue(const Json& v, float& out, ReadContext& ctx) {
    if (!v.is_number()) return wrongType(v, "a number", ctx);
    const float f = v.get<float>();
    if (!std::isfinite(f)) return ctx.error("a number too large to use (" + v.dump() + ")");
    out = f;
}

void readValue(const Json& v, double& out, ReadContext& ctx) {
    if (!v.is_number()) return wrongType(v, "a number", ctx);
    const double d = v.get<double>();
    if (!std::isfinite(d)) return ctx.error("a number too large to use (" + v.dump() + ")");
    out = d;
}

void readValue(const Json& v, std::string& out, ReadContext& ctx) {
    if (!v.is_string()) return wrongType(v, "a text", ctx);
    out = v.get<std::string>();
}

void readValue(const Json& v, Vec2& out, ReadContext& ctx) {
    float f[2];
    if (readNumbers(v, f, 2, 2, "[x, y]", ctx)) out = Vec2(f[0], f[1]);
}

void readValue(const Json& v, Vec3& out, ReadContext& ctx) {
    float f[3];
    if (readNumbers(v, f, 3, 3, "[x, y, z]", ctx)) out = Vec3(f[0], f[1], f[2]);
}

void readValue(const Json& v, Vec4& out, ReadContext& ctx) {
    float f[4];
    if (readNumbers(v, f, 4, 4, "[x, y, z, w]", ctx)) out = Vec4(f[0], f[1], f[2], f[3]);
}

void readValue(const Json& v, Quat& out, ReadContext& ctx) {
    float f[3];
    if (readNumbers(v, f, 3, 3, "Euler angles [x, y, z] in degrees", ctx)) {
        // The angles go through euler(), so data uses the same z, x, y order as code.
        out = euler(f[0], f[1], f[2]);
    }
}

void readValue(const Json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each pass reads two digits after the '#' into channel i / 2. For "#ff8000", i = 0,
            // 2, 4 give 255, 128 and 0 over 255, or 1, about 0.5 and 0; alpha keeps its initial 1.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
                // One bad digit rejects the whole colour, and out is untouched.
                if (hi < 0 || lo < 0) ok = false;
                if (ok) c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        return wrongType(v, "a colour \"#rrggbb\" or \"#rrggbbaa\"", ctx);
    }
    // An array of three numbers leaves the fourth entry at 1, making the colour opaque. Values
    // outside 0..1 are accepted as they are.
    float f[4] = {1, 1, 1, 1};
    if (readNumbers(v, f, 3, 4, "a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"", ctx)) {
        out = {f[0], f[1], f[2], f[3]};
    }
}

void readValue(const Json& v, Template& out, ReadContext& ctx) {
    // Null is a valid setting that empties the field, not a fault.
    if (v.is_null()) {
        out = Template();
        return;
    }
    if (!v.is_string()) return wrongType(v, "a template name", ctx);
    std::string name = v.get<std::string>();
    if (!ctx.findTemplate(name, out)) ctx.error("no template named \"" + name + "\"");
}

void readObjectRef(const Json& v, ReadContext& ctx,
                   std::function<bool(GameObject*, std::string& why)> assign) {
    if (v.is_null()) {
        std::string why;
        // Null needs no lookup, so the reference is cleared at once; with no object there is
        // nothing to explain in why.
        assign(nullptr, why);
        return;
    }
    if (!v.is_string()) return wrongType(v, "an object path", ctx);
    // The target may not exist yet, so assign runs later. For Ref fields it holds the address of
    // the field, which must not move or be freed before then; the vector reader resizes before
    // reading its elements for this to hold.
    ctx.resolveObject(v.get<std::string>(), std::move(assign));
}

}  // namespace bd
