#pragma once
// The one shared player of short sound effects. Every part of the game that wants a click,
// a coin tick or a crash asks the single instance to play one of its named clips; each plays
// once on this object's audio output, over whatever is already sounding.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AudioSource;

class SoundManager : public Component {
public:
    static SoundManager* ins;
    Ref<AudioSource> audioSource;  // the output on the same object

    std::shared_ptr<AudioClip> clickSound;
    std::shared_ptr<AudioClip> hintSound;
    std::shared_ptr<AudioClip> coinSound;
    std::shared_ptr<AudioClip> rewardSound;
    std::shared_ptr<AudioClip> doorOpenCloseSound;
    std::shared_ptr<AudioClip> crashSound;
    std::shared_ptr<AudioClip> crashSoundSmall;
    std::shared_ptr<AudioClip> policeRadioSound;
    std::shared_ptr<AudioClip> hornSound;
    std::shared_ptr<AudioClip> reverseGearSound;
    std::shared_ptr<AudioClip> suspensionLiftSound;
    std::shared_ptr<AudioClip> suspensionLiftCompletedSound;
    std::shared_ptr<AudioClip> torqueBoostSound;
    std::shared_ptr<AudioClip> antiSlipSound;
    std::shared_ptr<AudioClip> forwardGearShiftSound;
    std::shared_ptr<AudioClip> reverseGearShiftSound;
    std::shared_ptr<AudioClip> levelFailedSound;  // the failed window opens

    void initAudioSource();
    // Plays `ac` once; silent this time when the output is missing (it is looked up again).
    void playSound(const std::shared_ptr<AudioClip>& ac);
    // Plays one of the manager's named clips (&SoundManager::coinSound) when there is a
    // manager in the scene; nothing otherwise.
    static void play(std::shared_ptr<AudioClip> SoundManager::*clip);
    // Stops every sound source of `root` and below and keeps it quiet (the bus when its
    // level has ended: no engine hum under the results).
    static void silence(GameObject& root);
    // Holds every sound of `root` and its children where it is while the game is paused, and
    // lets them go on from there.
    static void setPaused(GameObject& root, bool paused);

    static void describe(Describe<SoundManager>& d);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace bd
