#pragma once
// A pedestrian who reacts to the bus: now and then waves at it as it approaches (one figure
// in five may, and each waves at most once), may be busy with a phone, and looks up when the
// bus comes close. The police officer of the police scene is one too, frozen in its pose.
#include "platform/core/Component.h"

namespace bd {

class Animator;

class AIPeople : public Component {
public:
    bool isWaved = false;
    bool canWave = false;
    bool forceCurrentAnim = false;
    float nextUpdateTime = 0;

    void stopWave();
    void startTexting();
    void startCrashAnimation();

    static void describe(Describe<AIPeople>& d);

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void setBool(const char* name, bool value);
};

}  // namespace bd
