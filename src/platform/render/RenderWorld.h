#pragma once
// The drawing side of a world: every enabled renderer, camera, light, particle effect and
// render setting registers here, and `drawFrame` turns them, plus the UI's draw list, into
// one frame. Without a backend (a headless run) the frame is still planned — culling,
// batching and counting happen — but nothing is drawn.
//
//   world.service<RenderWorld>().setBackend(offscreen.createBackend());
//   world.service<RenderWorld>().drawFrame(1280, 720, &uiDrawList);
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MovingBatcher.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/StaticBatcher.h"
#include "platform/render/UiCoverage.h"

namespace bd {

class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;
class RenderSettings;
class UiDrawList;

struct RenderStats {
    int drawCalls = 0;      // everything the frame issued
    int shadowCasters = 0;  // draws into the shadow map
    int sceneDraws = 0;     // meshes drawn by the cameras
    int uiBatches = 0;
    int uiBlendedPixels = 0;  // screen pixels the UI's blended quads cover, before clipping
    int uiOpaquePixels = 0;   // and its opaque ones, written without blending
    int particles = 0;
    int staticBatches = 0;  // merged static meshes that exist
    int instances = 0;      // copies drawn by instanced draws, in every pass
    std::size_t triangles = 0;
};

class RenderWorld : public WorldService {
public:
    explicit RenderWorld(World& world);
    ~RenderWorld() override;

    // Registration, called by the components as they are enabled and disabled.
    void addRenderer(MeshRenderer* r);
    void removeRenderer(MeshRenderer* r);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addLight(Light* l);
    void removeLight(Light* l);
    void addParticles(ParticleEffect* p);
    void removeParticles(ParticleEffect* p);
    void addSettings(RenderSettings* s);
    void removeSettings(RenderSettings* s);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    Camera* mainCamera() const;
    Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }

    // The null backend is in place until one is given; null puts it back.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    bool drawsPixels() const { return backend_->drawsPixels(); }

    // Draws every camera, then the UI on top, for a screen of that many pixels. A zero size
    // (a minimised window) draws nothing.
    void drawFrame(int width, int height, const UiDrawList* ui = nullptr);
    // The last frame's screen pixels, top row first.
    bool readScreen(Image& out);
    // While on, frames are drawn into a screen of the backend's own, never into the window:
    // a picture larger than the window is drawn this way.
    void setOwnScreen(bool on) { backend_->setOwnScreen(on); }
    // Waits for the GPU to finish the frames given so far.
    void finish() { backend_->finish(); }

    const RenderStats& stats() const { return stats_; }
    const FramePlan& lastPlan() const { return plan_; }
    const StaticBatcher& staticBatcher() const { return batcher_; }
    MovingBatcher& movingBatcher() { return moving_; }

    // Copy what render-texture cameras draw back into their textures' images (for checks and
    // screenshots; the UI draws the GPU copy either way).
    bool readBackRenderTargets = false;
    // Render scale, shadow map size and refresh, render-texture size and refresh.
    RenderQuality quality;
    // The UI is drawn only where its images show, opaque parts without blending; off, every
    // quad is drawn whole and blended (the same picture, for checks of that).
    bool trimUi = true;
    // While set, particle effects hold their puffs where they are (the pause window stops the
    // world); loading a scene clears it.
    bool particlesPaused = false;

    void onSceneCleared(World&) override;

private:
    void planShadows(const Light* light, const Camera* anchor);
    void planView(const Camera& cam, int targetWidth, int targetHeight);

    World* world_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleEffect*> particles_;
    std::vector<RenderSettings*> settings_;
    StaticBatcher batcher_;
    MovingBatcher moving_;
    std::uint64_t frameIndex_ = 0;  // frames planned, for the refresh intervals
    ShadowPlan keptShadow_;         // the map last drawn, without its casters
    bool shadowKept_ = false;
    UiCoverage uiCoverage_;  // which texels of the UI's images show
    FramePlan plan_;
    RenderStats stats_;
};

}  // namespace bd
