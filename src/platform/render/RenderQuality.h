#pragma once
// How much drawing a frame does, traded against how it looks. The defaults are the full
// picture; a weaker device draws the 3D view with fewer pixels (the UI always at the screen's
// own size), a smaller shadow map redrawn less often, and the render-texture cameras (the rear
// mirror, the dashboard map) smaller and less often. Between redraws the last shadow map and
// the last texture pictures are shown again.
namespace bd {

struct RenderQuality {
    float renderScale = 1;     // share of the screen's width and height the cameras draw
    int shadowMapSize = 1024;  // texels per side
    int shadowInterval = 1;    // the shadow map is redrawn every this many frames
    float targetScale = 1;     // share of its size each render texture is drawn at
    int targetInterval = 1;    // render-texture cameras redraw every this many frames

    bool operator==(const RenderQuality&) const = default;
};

}  // namespace bd
