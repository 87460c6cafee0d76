#pragma once
// A world for dashboard tests: UI nodes, a master sound player with eight named slots, and
// a way to read back which slots played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/DisplayMsg.h"
#include "hud/SndPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd::test {

class HudFixture : public ::testing::Test {
protected:
    // The clip in each slot; slot n is told apart by its clip's name.
    static constexpr const char* kSlots[8] = {"hint",  "click", "coin",           "horn",
                                              "knock", "door",  "indicator_tick", "gear_shift"};

    HudFixture() {
        SndPlayer::current = nullptr;
        DisplayMsg::current = nullptr;
        world.service<AudioSystem>();
    }
    ~HudFixture() override {
        SndPlayer::current = nullptr;
        DisplayMsg::current = nullptr;
    }

    GameObject* uiNode(const char* name, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->addComponent<RectTransform>();
        return o;
    }
    Text* text(const char* name, GameObject* parent = nullptr) {
        return uiNode(name, parent)->addComponent<Text>();
    }
    SndPlayer* soundPlayer(const char* name = "Sounds", bool master = true) {
        GameObject* o = world.createObject(name);
        o->setActive(false);
        auto* source = o->addComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        auto* player = o->addComponent<SndPlayer>();
        player->isMaster = master;
        for (const char* clip : kSlots) player->sounds.push_back(ClipLibrary::shared().get(clip));
        o->setActive(true);
        return player;
    }
    DisplayMsg* messageLine(const char* name = "Msg") {
        GameObject* o = world.createObject(name);
        o->setActive(false);
        auto* line = o->addComponent<DisplayMsg>();
        line->msgTxt = text("Text", o);
        o->setActive(true);
        return line;
    }

    Mixer& mixer() { return world.service<AudioSystem>().mixer(); }
    // How many times slot `slot` was started since the log was last cleared.
    int played(int slot) {
        int n = 0;
        for (const StartedClip& c : mixer().startedClips()) n += c.clip == kSlots[slot];
        return n;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }

    World world;
};

}  // namespace bd::test
