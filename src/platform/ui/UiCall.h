#pragma once
// A call wired in scene data: {"target": "Canvas/Panel", "op": "Show", "arg": 3}. When the
// control fires, every component of the target that has the operation runs it. The scene
// loader checks the target exists and has the operation.
#include <string>
#include <vector>

#include "platform/core/MessageArg.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace bd {

class GameObject;

struct UiCall {
    Ref<GameObject> target;
    std::string op;
    MessageArg arg;  // sent as is; when empty, the control's own value is sent
    bool hasArg = false;

    // Runs the call; `value` stands in when the call has no argument of its own.
    void run(const MessageArg& value = {}) const;
};

void runAll(const std::vector<UiCall>& calls, const MessageArg& value = {});

void readValue(const Json& v, UiCall& out, ReadContext& ctx);

}  // namespace bd
