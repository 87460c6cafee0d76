#pragma once
// The bus cabin's passengers: a murmur that loops once enough passengers are on board, and
// an angry crowd that drowns it for a number of seconds, after which the murmur returns.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AudioSource;

class BusAmbiance : public Component {
public:
    std::shared_ptr<AudioClip> defaultAmbiance;
    std::shared_ptr<AudioClip> angryCrowdAmbiance;
    Ref<AudioSource> audioSource;  // on the bus, looked up when the component starts
    bool crowdAngry = false;

    void playDefaultAmbiance();
    void playAngryCrowdAmbiance(float angryDuration);
    void crowdCalmDown();

    static void describe(Describe<BusAmbiance>& d);

protected:
    void start() override;

private:
    AudioSource* output();
};

}  // namespace bd
