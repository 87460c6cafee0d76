#pragma once
// A quest place in the level (a hospital, a school...). It carries the quest's data; no quest
// is offered during play, so the quest manager hides every marker when the level starts.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bd {

class QuestMarker : public Component {
public:
    int questType = 1;
    int reward = 100;
    float questTime = 300;  // seconds
    std::string questString = "Someone got a health problem. Go to the hospital immediately.";
    bool removeFromGame = true;
    std::shared_ptr<Material> material;

    static void describe(Describe<QuestMarker>& d);
};

}  // namespace bd
