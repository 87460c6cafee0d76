#pragma once
// Sits on an ordinary car of the traffic. Twice a second it checks for the bus: when the bus
// is within 10 m the car almost always (499 chances in 500) sounds its horn, the clip of its
// own sound output, and blinks its lights fast for two seconds, then stays quiet for a minute.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

namespace bd {

class AudioSource;

class AICarSoundFx : public Component {
public:
    std::shared_ptr<Material> brakeMaterial;  // the light material whose emission blinks
    bool emissionAnimation = false;           // the blink is running
    bool soundPlayed = false;                 // the sound played within the last minute
    float nextUpdateTime = 0;                 // game time of the next check

    static constexpr float kCheckInterval = 0.5f;  // seconds between checks
    static constexpr float kReactDistance = 10;    // the bus must be nearer, metres
    static constexpr int kDraws = 500;             // a check draws 0..499
    static constexpr int kSoundFrom = 1;           // and sounds from this draw up
    static constexpr float kSilence = 60;          // seconds between two reactions
    static constexpr float kBlinkLength = 2;       // seconds of blinking
    static constexpr float kBlinkStep = 0.2f;      // seconds on, then as many off

    bool isEmissionAnimation() const { return emissionAnimation; }
    void resetSoundPlayed();
    // Blinks `brakeMaterial` on and off until the game clock reaches `endTime`, ending off.
    Routine carLightsFastBlink(float endTime);

    static void describe(Describe<AICarSoundFx>& d);

protected:
    void start() override;
    void update() override;

private:
    AudioSource* output() const;
    void useOwnLamps();
};

}  // namespace bd
