#pragma once
// One frame, decided on the CPU: which meshes each camera draws with which colours, what
// casts shadows, the particle billboards and the UI quads, in drawing order. A backend only
// carries it out, so culling, batching and draw-call counts are the same with or without a
// GPU.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Texture.h"
#include "platform/render/Mesh.h"

namespace bd {

// One copy of a shared mesh in an instanced draw: its placement and its colour and emission,
// stored as a merged mesh stores them in its vertices, so both draw the same pixels.
struct Instance {
    Mat4 model{1};
    glm::mat3 normalMatrix{1};  // the inverse transpose of the model's turn and scale
    std::uint8_t color[4] = {255, 255, 255, 255};
    std::uint8_t emission[4] = {0, 0, 0, 0};
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    // When not empty, the mesh is drawn once for each of these in one call, and `model`,
    // `baseColor` and `emission` are not used. All of one item's instances turn the same way
    // (none mirrored, or all).
    std::vector<Instance> instances;
    Mat4 model{1};
    Color baseColor{1, 1, 1, 1};
    Vec3 emission{0, 0, 0};
    std::shared_ptr<Texture> texture;  // null: plain
    bool transparent = false;
    bool receiveShadows = true;
};

struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    std::uint8_t color[4];
};

struct ViewPlan {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 cameraPosition{0, 0, 0};
    std::shared_ptr<Texture> target;          // null: the screen
    int x = 0, y = 0, width = 0, height = 0;  // viewport in pixels, from the bottom-left
    bool clearColor = true;
    Color clear{0, 0, 0, 1};
    bool fog = false;
    std::vector<DrawItem> items;            // opaque first, then transparent far to near
    std::vector<ParticleVertex> particles;  // four corners per particle, far to near
};

struct ShadowPlan {
    bool enabled = false;
    // Show last frame's map again, drawn with this same matrix: there are no casters to draw.
    bool reuse = false;
    int size = 1024;
    Mat4 lightViewProjection{1};
    float strength = 0.75f;
    std::vector<DrawItem> casters;
};

struct UiVertex {
    Vec2 position;  // window pixels, origin top-left
    Vec2 uv;
    std::uint8_t color[4];
};

struct UiBatch {
    std::shared_ptr<Texture> texture;  // null: plain
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool blended = true;  // false: every pixel drawn is fully opaque, written as it is
    bool clipped = false;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  // window pixels, top-left origin
};

struct FramePlan {
    int width = 0;
    int height = 0;
    // The screen cameras draw a picture of this size, scaled to the screen before the UI is
    // drawn at the screen's own size; the same as the screen at full render scale.
    int sceneWidth = 0;
    int sceneHeight = 0;
    Color screenClear{0, 0, 0, 1};  // painted first, under every screen camera
    Vec3 toSun{0, 1, 0};            // unit vector pointing at the sun
    Vec3 sunColor{0, 0, 0};         // colour times intensity
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    Vec3 fogColor{0.7f, 0.7f, 0.7f};
    float fogStart = 0;
    float fogEnd = 0;
    ShadowPlan shadow;
    // Render-texture cameras first, then the screen's. A render-texture camera that is not due
    // this frame has no view: its texture keeps the picture it was last given.
    std::vector<ViewPlan> views;
    std::vector<UiVertex> uiVertices;
    std::vector<std::uint32_t> uiIndices;
    std::vector<UiBatch> uiBatches;
    bool readBackTargets = false;  // copy render-texture pixels into their images

    // What a backend issues for this plan, one count per glDraw call (an instanced draw
    // counts once).
    int drawCalls() const;
    // The meshes drawn by instanced draws, counted once per instance.
    int instances() const;
};

}  // namespace bd
