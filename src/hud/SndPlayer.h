#pragma once
// The HUD's sound player: numbered sound slots played as overlapping one-shots on one audio
// source. The master player is `current`; slot 0 hover, 1 click, 2 effect, and the dashboard
// uses 3 engine start, 4 lamp or warning, 5 indicator switched, 6 indicator tick, 7 gear
// change, trip reset and panel toggles.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class SndPlayer : public Component {
public:
    static SndPlayer* current;  // the master sound player

    Ref<AudioSource> som;  // own audio source when unset
    bool isMaster = true;
    bool playOnEnable = false;
    int enableIndex = 0;
    bool mute = false;
    float volume = 1;
    std::vector<std::shared_ptr<AudioClip>> sounds;

    // Plays the master's clip in slot `index` on the master's source, unless this player is
    // muted.
    void indexSnd(int index);
    void playClip(const std::shared_ptr<AudioClip>& clip, float clipVolume);
    void enterGuiSnd();
    void clickGuiSnd();
    void effectSnd();
    bool checkIsMute() const { return mute; }

    // On the master player, when there is one.
    static void play(int index);
    static void play(const std::shared_ptr<AudioClip>& clip, float clipVolume);
    static void playHover();
    static void playClick();
    static void playEffect();

    static void describe(Describe<SndPlayer>& d);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    void becomeCurrent();
    void playSlot(int index);
    void playWaitingSlots();

    std::vector<int> waitingSlots;  // slots asked for before the source was enabled
};

}  // namespace bd
