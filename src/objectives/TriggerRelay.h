#pragma once
// Scene wiring for a trigger zone: when a body whose object (or one of its parents) carries
// `tag` enters the zone on this object, the named operation is sent to `target` as a named
// message, and `exitOperation` (when set) once it has left. A bus stop's "Trigger" child
// relays the bus driving in and out to the stop's OnBusStopEnter and OnBusStopExit.
// Trigger entries count once per body, so one arrival makes one call; a zone that is switched
// off and on again is armed again.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneProblem.h"

namespace bd {

class TriggerRelay : public Component {
public:
    Ref<GameObject> target;     // the object whose components answer the operation
    std::string operation;      // the named operation, e.g. "OnBusStopEnter"
    std::string exitOperation;  // sent when the body has left the zone; none when empty
    std::string tag = "Bus";    // what may set the zone off

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // True when `obj` or one of its parents is tagged `tag`.
    static bool isTagged(const GameObject& obj, std::string_view tag);
    // True when one of the components of `obj` has the operation `op`.
    static bool answers(const GameObject& obj, std::string_view op);

    // Checks every relay of a built scene: a target and operations that it answers.
    static void checkScene(const World& world, const std::string& file, SceneProblems& problems);

    static void describe(Describe<TriggerRelay>& d);
};

}  // namespace bd
