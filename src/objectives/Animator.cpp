/*
 * Keeps the list of parameter names and their values in step: SetBool writes both, while reading
 * an unknown name yields false and adds nothing.
 */
#include "objectives/Animator.h"

#include <algorithm>

namespace bd {

void Animator::SetBool(const std::string& name, bool value) {
    if (!hasParameter(name)) parameters.push_back(name);
    values_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

bool Animator::hasParameter(const std::string& name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::describe(Describe<Animator>& d) {
    // Only the names are described, not the current values.
    d.field("parameters", &Animator::parameters);
}

}  // namespace bd
