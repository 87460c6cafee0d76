#pragma once
// An image that swings between two colours (a warning lamp that flashes), for a set time
// with a random variation or until stopped, then fades back to its normal colour.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

namespace bd {

class FlashImg : public Component {
public:
    bool isFlashing = false;
    bool flashOnEnable = true;
    bool disableOnDisable = false;
    Ref<UiImage> image;      // own image when unset
    float speed = 3;         // flash rate and fade-back rate
    float seconds = -1;      // -1 flashes until stopped
    float secondsRand = -1;  // +- seconds of variation; not used when 0 or less
    Color normalColor{0, 0, 0, 0};
    Color flashColor{0, 0, 0, 0};
    int indexSnd = 0;  // sound slot played when the flash starts; 0 means none
    std::shared_ptr<AudioClip> flashSnd;
    float volume = 1;
    float totalTime = 0;
    float randomTime = 0;

    void flash();
    void stopFlash();

    static void describe(Describe<FlashImg>& d);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine flashCall();
    RoutineHandle routine_{};
};

}  // namespace bd
