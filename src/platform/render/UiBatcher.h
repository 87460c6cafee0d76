#pragma once
// Turns the UI's quads into vertices and a few draws: quads in a row that share a texture, a
// clip rectangle and blending are drawn together. With a coverage record, each quad is drawn
// only where its image shows (a fully transparent margin is left out), an opaque one without
// blending, and one that shows nothing not at all; the picture stays the same. Without one,
// every quad is drawn whole and blended.
namespace bd {

class UiCoverage;
class UiDrawList;
struct FramePlan;

// Screen pixels the quads cover (before clipping), blended and not.
struct UiPixels {
    double blended = 0;
    double opaque = 0;
};

UiPixels appendUi(const UiDrawList& list, FramePlan& plan, UiCoverage* coverage);

}  // namespace bd
