#pragma once
// A figure's animation controller: named boolean parameters ("isWaving", "isTexting",
// "isDead", "isWalking") that behaviours set and the figure's pose reads. Setting a parameter
// the controller has not seen before adds it.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class Animator : public Component {
public:
    std::vector<std::string> parameters{"isWaving", "isTexting", "isDead", "isWalking"};

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false for a parameter never set
    bool hasParameter(const std::string& name) const;

    static void describe(Describe<Animator>& d);

private:
    std::map<std::string, bool, std::less<>> values_;
};

}  // namespace bd
