#pragma once
// Copies one text into another (or writes a fixed text), once when enabled or every frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

class UpdateString : public Component {
public:
    bool isActive = true;
    // Scene data calls these "onEnable" and "update".
    bool onEnableCopy = false;     // copy once when enabled
    bool updateEveryFrame = true;  // copy every frame
    Ref<Text> toString;            // own text when unset
    Ref<Text> fromString;
    bool useCustomString = false;
    std::string customString;

    void updateString();

    static void describe(Describe<UpdateString>& d);

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace bd
