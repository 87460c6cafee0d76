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

    // Takes the setting's rung (Auto: the one it last settled on) and gives the renderer its
    // values; the camera's draw distance is the caller's, through `drawDistance`.
    void apply(World& world, int newSetting);
    // The main camera's far clip for the player's own draw distance on this rung.
    float drawDistance(float playerDrawDistance) const;
    // One frame under Auto: the last frame's real length goes to the governor; true when it
    // moved the rung (the renderer has the new values, and the message line says what).
    bool update(World& world);

private:
    FrameGovernor governor_;
};

}  // namespace bd
