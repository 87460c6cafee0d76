#pragma once
// The picture quality of a level: Low, Medium, High or Auto (the default), stored as
// "Quality". Each is a rung on one ladder of single changes from the best picture down: the
// 3D view's render scale (the HUD always stays at full resolution), the shadow map's size and
// how often it is redrawn, the mirror's size and refresh, and the draw distance, which never
// goes above the player's own "DrawDistance". Low, Medium and High are fixed rungs; below
// Low there are a few more that only Auto takes, for a device too weak even for Low. Auto
// starts on the rung it last settled on ("AutoQualityStep") and a frame governor moves it one
// rung at a time to hold 60 frames a second, saying on the dashboard's message line what it
// changed. Only real (wall clock) frame times move it: a headless run keeps its rung.
//
// Auto also thins the traffic and the walkers, but only from one level start to the next, so
// no car or person vanishes in front of the player: when a level spends some seconds on the
// last rung still too slow, the next levels keep one step fewer of them ("AutoCrowdStep",
// down to a third); when it spends long on the best rung with room to spare, one step more.
// The share kept is stored as "CrowdShare" (percent), which the traffic and the walkers read
// when a level starts; the fixed settings keep them all.
#include <limits>
#include <string>
#include <vector>

#include "platform/app/FrameGovernor.h"
#include "platform/render/RenderQuality.h"

namespace bd {

class World;

class GraphicsQuality {
public:
    enum Setting { Low = 0, Medium = 1, High = 2, Auto = 3 };

    struct Rung {
        RenderQuality render;
        // The farthest the main camera sees on this rung, whatever the player's setting.
        float drawDistance = std::numeric_limits<float>::infinity();
    };

    // High first; each rung changes one thing from the one before it.
    static const std::vector<Rung>& ladder();
    static int rungOf(int setting);  // Low, Medium and High's rungs; Auto has none
    // What the step from rung `from` to the next rung `to` changed, for the message line.
    static std::string change(int from, int to);
    // The stored setting; a value the game does not offer reads as Auto, with a warning.
    static int savedSetting();

    int setting = Auto;
    int rung = 0;
    int crowdStep = 0;  // Auto's steps of fewer cars and people, for the next level start

    // The share of the traffic and the walkers each crowd step keeps, in percent.
    static int crowdShare(int step);
    static constexpr int kCrowdSteps = 3;
    static constexpr double kStarvedSeconds = 5;  // slow on the last rung: fewer next time
    static constexpr double kRoomSeconds = 30;    // room on the best rung: more next time

    // Takes the setting's rung (Auto: the one it last settled on) and gives the renderer its
    // values; the camera's draw distance is the caller's, through `drawDistance`.
    void apply(World& world, int newSetting);
    // The main camera's far clip for the player's own draw distance on this rung.
    float drawDistance(float playerDrawDistance) const;
    // One frame under Auto: the last frame's real length goes to the governor; true when it
    // moved the rung (the renderer has the new values, and the message line says what).
    bool update(World& world);

private:
    void decideCrowd();

    FrameGovernor governor_;
    bool crowdDecided_ = false;  // one crowd step per level at most
};

}  // namespace bd
