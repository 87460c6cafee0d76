#pragma once
// Steps the uniform scale of a UI element (or a scene object) in fixed steps within a range,
// for zoom buttons and size settings.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace bd {

class ScaleTransform : public Component {
public:
    bool isActive = true;
    Ref<RectTransform> rectTransform;  // preferred
    Ref<GameObject> objTransform;      // used when there is no UI element
    bool updateOnEnable = false;
    float currentScale = 1;
    float scaleStep = 0.25f;
    float scaleMin = 0.25f;
    float scaleMax = 1;
    float initialScale = 1;

    void setScale(float s);
    void scaleIn(float value);   // 0 steps by scaleStep
    void scaleOut(float value);  // 0 steps by scaleStep
    void scaleReset();

    static void describe(Describe<ScaleTransform>& d);

protected:
    void awake() override;
    void onEnable() override;
};

}  // namespace bd
