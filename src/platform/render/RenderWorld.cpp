/*
 * Turns the registered cameras, renderers, lights, particles and settings into one FramePlan per
 * frame and hands it to the backend. Components add and remove themselves, and the lists hold
 * plain pointers in order of arrival. drawFrame() first brings the static and moving batches up to
 * date, then plans the shadow map, then each camera's view, then the UI, and executes the plan
 * last. planShadows() and planView() write into the shared plan_ and rely on the batches and scene
 * size set before them. The last shadow plan is kept between frames so that its map can be shown
 * again.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowVolume.h"
#include "platform/render/UiBatcher.h"

namespace bd {

namespace {

// Appends only if absent, so a repeated registration does not draw twice. Order matters: the first
// settings entry applies, and mainCamera() takes the first match.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Does nothing when the item is absent, and keeps the order of the rest.
template <class T>
void removeItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Clamps before scaling so the cast cannot overflow: 0.5 becomes 127.5 and rounds to 128, while
// 1.7 becomes 255.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The range test comes first because shifting by a negative count or by 32 or more is undefined.
// Mask 5 (binary 101) accepts layers 0 and 2.
bool inMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

// An empty instance list means one plain draw: a 100-triangle mesh counts 100 without instances
// and 800 with eight.
std::size_t trianglesOf(const DrawItem& d) {
    return d.mesh->triangleCount() * std::max<std::size_t>(d.instances.size(), 1);
}

const RenderSettings& defaultSettings() {
    // A component made outside any object, only ever read for its default values; it is
    // never freed, so it outlives every world.
    struct Defaults : RenderSettings {};
    static const Defaults* d = new Defaults;
    return *d;
}

}  // namespace

// Starts with a null backend, and setBackend() replaces null with another, so backend_ can be used
// without a test.
RenderWorld::RenderWorld(World& world) : world_(&world), backend_(makeNullBackend()) {}

RenderWorld::~RenderWorld() = default;

// Static renderers go into the batcher as well as the common list, which drawFrame() walks to
// notice a changed flag.
void RenderWorld::addRenderer(MeshRenderer* r) {
    addOnce(renderers_, r);
    if (r->isStatic) batcher_.add(r);
}

void RenderWorld::removeRenderer(MeshRenderer* r) {
    removeItem(renderers_, r);
    // Done without asking isStatic, since the flag may have been switched since the renderer was
    // added.
    batcher_.remove(r);
}

void RenderWorld::addCamera(Camera* c) {
    addOnce(cameras_, c);
}
void RenderWorld::removeCamera(Camera* c) {
    removeItem(cameras_, c);
}
void RenderWorld::addLight(Light* l) {
    addOnce(lights_, l);
}
void RenderWorld::removeLight(Light* l) {
    removeItem(lights_, l);
}
void RenderWorld::addParticles(ParticleEffect* p) {
    addOnce(particles_, p);
}
void RenderWorld::removeParticles(ParticleEffect* p) {
    removeItem(particles_, p);
}
void RenderWorld::addSettings(RenderSettings* s) {
    addOnce(settings_, s);
}
void RenderWorld::removeSettings(RenderSettings* s) {
    removeItem(settings_, s);
}

// The first camera tagged "MainCamera" wins, even one that draws into a texture; otherwise the
// first camera without a target texture. Null when neither exists.
Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_) {
        if (c->gameObject().tag == "MainCamera") return c;
    }
    for (Camera* c : cameras_) {
        if (!c->targetTexture) return c;
    }
    return nullptr;
}

void RenderWorld::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : makeNullBackend();
    shadowKept_ = false;  // a new backend has no map to show again
}

bool RenderWorld::readScreen(Image& out) {
    return backend_->readScreen(out);
}

// Neither a pause nor a kept shadow map of the old scene may carry over into the next one.
void RenderWorld::onSceneCleared(World&) {
    particlesPaused = false;
    shadowKept_ = false;
    MaterialLibrary::clear();
}

// Plans and executes one frame. An empty size leaves the plan and statistics cleared, does not
// reach the backend and does not advance the frame counter.
void RenderWorld::drawFrame(int width, int height, const UiDrawList* ui) {
    plan_ = FramePlan{};
    stats_ = RenderStats{};
    if (width <= 0 || height <= 0) return;
    // This frame's own number; frameIndex_ is one ahead of it from here on.
    const std::uint64_t frame = frameIndex_++;

    // A static flag switched by code after the renderer was enabled takes effect here.
    for (MeshRenderer* r : renderers_) {
        if (r->isStatic) {
            batcher_.add(r);
        } else if (batcher_.contains(r)) {
            batcher_.remove(r);
        }
    }
    batcher_.update();
    // Moving models are gathered and merged once, and every view draws from the same result.
    moving_.update(renderers_);

    const RenderSettings& env = settings_.empty() ? defaultSettings() : *settings_.front();
    plan_.width = width;
    plan_.height = height;
    // Only the 3D views shrink: at scale 0.5 a 1920 x 1080 screen gets a 960 x 540 scene. The
    // lower limit of 1 below matters for tiny windows, where 1 x 0.25 would round to 0.
    const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
    plan_.sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    plan_.sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    plan_.screenClear = env.skyColor;
    plan_.ambient = rgb(env.ambientColor);
    plan_.fogColor = rgb(env.fogColor);
    plan_.fogStart = env.fogStart;
    // Keeps the fog range from being zero or reversed: start 150 with end 100 gives 150.01.
    plan_.fogEnd = std::max(env.fogEnd, env.fogStart + 0.01f);
    plan_.readBackTargets = readBackRenderTargets;

    const Light* light = sun();
    if (light) {
        // The light's direction is the way it travels, so the sun lies opposite. A direction
        // without length puts the sun straight overhead.
        Vec3 d = normalized(light->direction());
        plan_.toSun = magnitude(d) > 0 ? -d : Vec3(0, 1, 0);
        plan_.sunColor = rgb(light->color) * std::max(light->intensity, 0.0f);
    } else {
        plan_.sunColor = Vec3(0);
    }

    // Render textures redraw on the frames between the shadow map's, so the two refreshes do
    // not fall on one frame; a texture that changed size has no picture and draws at once.
    const int targetInterval = std::max(quality.targetInterval, 1);
    // With both intervals at 2, textures redraw on frames 1, 3 and 5 and the shadow map on 0, 2
    // and 4.
    const bool targetsDue = (frame + 1) % targetInterval == 0;
    std::vector<Camera*> targets, screens;
    for (Camera* c : cameras_) {
        if (c->targetTexture) {
            // Asked on every frame, due or not, and before the size is read, so a change of scale
            // is noticed at once.
            bool resized = c->targetTexture->setTargetScale(quality.targetScale);
            if (c->targetTexture->width() > 0 && c->targetTexture->height() > 0 &&
                (targetsDue || resized)) {
                targets.push_back(c);
            }
        } else {
            screens.push_back(c);
        }
    }
    // Lower depth draws first; the stable sort leaves cameras of equal depth in order of
    // registration.
    auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    std::stable_sort(targets.begin(), targets.end(), byDepth);
    std::stable_sort(screens.begin(), screens.end(), byDepth);

    // One shadow map serves all views of the frame, so it is fitted to a single camera.
    const Camera* anchor = mainCamera();
    if (!anchor && !screens.empty()) anchor = screens.front();
    // With only texture cameras, the lowest in depth among those drawn this frame is used.
    if (!anchor && !targets.empty()) anchor = targets.front();
    if (light && light->shadows && anchor) {
        const int size = std::clamp(quality.shadowMapSize, 64, 8192);
        const int interval = std::max(quality.shadowInterval, 1);
        // The kept map is shown again only at an unchanged size and between due frames: interval 3
        // redraws on frames 0, 3 and 6.
        if (shadowKept_ && keptShadow_.size == size && frame % interval != 0) {
            plan_.shadow = keptShadow_;
            plan_.shadow.reuse = true;
            // Strength comes fresh from the light, so it can change without a redraw. The matrix
            // stays the kept one, because it must match the map that was drawn with it.
            plan_.shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        } else {
            planShadows(light, anchor);
            keptShadow_ = plan_.shadow;
            // A reused map is not drawn again, so the kept copy needs no casters.
            keptShadow_.casters.clear();
            shadowKept_ = true;
        }
    } else {
        // Without a shadow pass the old map goes stale, so the next pass must draw a new one
        // whatever the interval says.
        shadowKept_ = false;
    }

    // Texture views enter the plan before the screen views, which may show those textures in the
    // same frame.
    for (Camera* c : targets) planView(*c, c->targetTexture->width(), c->targetTexture->height());
    for (Camera* c : screens) planView(*c, plan_.sceneWidth, plan_.sceneHeight);
    if (ui) {
        const UiPixels pixels = appendUi(*ui, plan_, trimUi ? &uiCoverage_ : nullptr);
        stats_.uiBlendedPixels = static_cast<int>(pixels.blended);
        stats_.uiOpaquePixels = static_cast<int>(pixels.opaque);
        // Clears out the coverage cache once every 600 frames rather than on each one.
        if (frameIndex_ % 600 == 0) uiCoverage_.prune();
    }

    for (const ViewPlan& v : plan_.views) {
        stats_.sceneDraws += static_cast<int>(v.items.size());
        // A puff is four vertices and two triangles, so 16 vertices count as 4 particles and,
        // below, 8 triangles.
        stats_.particles += static_cast<int>(v.particles.size() / 4);
        for (const DrawItem& d : v.items) stats_.triangles += trianglesOf(d);
        stats_.triangles += v.particles.size() / 2;
    }
    // A reused map costs no drawing this frame, so its casters are not counted.
    if (plan_.shadow.enabled && !plan_.shadow.reuse) {
        stats_.shadowCasters = static_cast<int>(plan_.shadow.casters.size());
        for (const DrawItem& d : plan_.shadow.casters) stats_.triangles += trianglesOf(d);
    }
    stats_.uiBatches = static_cast<int>(plan_.uiBatches.size());
    stats_.triangles += plan_.uiIndices.size() / 3;
    stats_.staticBatches = static_cast<int>(batcher_.batches().size());
    stats_.drawCalls = plan_.drawCalls();
    stats_.instances = plan_.instances();

    backend_->execute(plan_);
}

// Fits the shadow map in three steps: find the height range of the visible receivers, build a
// volume from it, then collect the casters that reach into it. The light's matrix comes last
// because accepted casters are added to the volume along the way.
void RenderWorld::planShadows(const Light* light, const Camera* anchor) {
    ShadowPlan& s = plan_.shadow;
    s.size = std::clamp(quality.shadowMapSize, 64, 8192);
    s.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    s.enabled = true;

    // The part of the main view that shows shadows: up to the shadow distance, between the
    // lowest and the highest receiver in it.
    const Vec4 rect = glm::clamp(anchor->rect, Vec4(0.01f), Vec4(1));
    // Uses the camera's share of the scene: the left half of 1920 x 1080 gives 960 / 1080, about
    // 0.89. The lower clamp on rect keeps the divisor above zero.
    const float aspect = float(plan_.sceneWidth) * rect.z / (float(plan_.sceneHeight) * rect.w);
    // At least 1 metre, but not past the far plane: shadow distance 60 with a far plane at 40
    // gives 40.
    const float reach = std::min(std::max(light->shadowDistance, 1.0f), anchor->farClipPlane);
    const Mat4 viewProjection = anchor->projectionMatrix(aspect, reach) * anchor->viewMatrix();
    const Frustum shown(viewProjection);
    // Starts as an inverted range that the first receiver replaces; if it is still inverted
    // afterwards, nothing in view receives shadows.
    float lowest = std::numeric_limits<float>::max(), highest = -lowest;
    auto receives = [&](const Bounds& b) {
        if (!shown.intersects(b)) return;
        // The full height of the bounds counts, even when only part of them is in view.
        lowest = std::min(lowest, b.min().y);
        highest = std::max(highest, b.max().y);
    };
    auto batchesReceive = [&](const auto& batches) {
        for (const auto& b : batches) {
            if (b.receiveShadows) receives(b.bounds);
        }
    };
    batchesReceive(batcher_.batches());
    batchesReceive(moving_.batches());
    for (const MovingPiece& p : moving_.pieces()) {
        if (p.receiveShadows) receives(p.bounds);
    }
    // With no receiver, the camera's own height serves as a flat range.
    if (lowest > highest) lowest = highest = anchor->gameObject().position().y;
    ShadowVolume volume(viewProjection, plan_.toSun, lowest, highest);

    // Only what can throw a shadow into that part of the view is drawn into the map.
    auto castsIntoView = [&](const Bounds& b) {
        if (!volume.castsIntoView(b)) return false;
        // Accepting a caster also changes the volume, so this test may be asked only about things
        // that will be drawn into the map.
        volume.addCaster(b);
        return true;
    };
    auto batchesCast = [&](const auto& batches) {
        for (const auto& b : batches) {
            // castShadows is tested first, so a batch that throws no shadow does not reach the
            // volume.
            if (!b.castShadows || !castsIntoView(b.bounds)) continue;
            DrawItem d;
            d.mesh = b.mesh;
            s.casters.push_back(std::move(d));
        }
    };
    batchesCast(batcher_.batches());
    batchesCast(moving_.batches());
    ViewScale mapScale;
    // Texels per metre on the ground of the map: 1024 texels across 128 metres give 8. The
    // projection is parallel, so distance does not alter it.
    mapScale.pixelsPerMetre = float(s.size) / volume.metresAcross();
    mapScale.perspective = false;
    // The mask ~0 takes in all layers, since the map is shared by cameras with different culling
    // masks.
    moving_.instancedDraws(castsIntoView, ~0, true, mapScale, s.casters);
    for (const MovingPiece& p : moving_.pieces()) {
        // Transparent pieces throw no shadow; they are ruled out before the volume is touched.
        if (!p.castShadows || p.material->transparent || !volume.castsIntoView(p.bounds)) continue;
        volume.addCaster(p.bounds);
        DrawItem d;
        d.mesh = p.mesh;
        d.model = p.model;
        s.casters.push_back(std::move(d));
    }
    s.lightViewProjection = volume.lightViewProjection(s.size);
}

// Plans one camera's view and appends it to plan_.views. A camera whose rectangle rounds to no
// pixels adds no view.
void RenderWorld::planView(const Camera& cam, int targetWidth, int targetHeight) {
    ViewPlan v;
    v.target = cam.targetTexture;
    Vec4 rect = glm::clamp(cam.rect, Vec4(0), Vec4(1));
    v.x = static_cast<int>(std::lround(rect.x * targetWidth));
    v.y = static_cast<int>(std::lround(rect.y * targetHeight));
    // Start and size are rounded separately, so the sum can overshoot: in a 101-pixel target, the
    // right half starts at 51 with width 51, which is cut to 50.
    v.width = std::min(static_cast<int>(std::lround(rect.z * targetWidth)), targetWidth - v.x);
    v.height = std::min(static_cast<int>(std::lround(rect.w * targetHeight)), targetHeight - v.y);
    if (v.width <= 0 || v.height <= 0) return;

    const RenderSettings& env = settings_.empty() ? defaultSettings() : *settings_.front();
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix(float(v.width) / float(v.height));
    v.cameraPosition = cam.gameObject().position();
    // A depth-only camera keeps the colours already drawn beneath it, as an overlay needs.
    v.clearColor = cam.clearFlags != CameraClear::DepthOnly;
    v.clear = cam.clearFlags == CameraClear::SolidColor ? cam.clearColor : env.skyColor;
    // Fog belongs to views across the land; an overhead map stays clear.
    v.fog = env.fog && !cam.orthographic;

    const Frustum frustum(v.projection * v.view);
    const Vec3 eye = v.cameraPosition;
    const Vec3 fwd = normalized(cam.gameObject().forward());
    const bool alongView = cam.sortsByDepth();
    auto sortDistance = [&](const Vec3& p) {
        // For an eye at the origin looking along +z, the point (3, 0, 4) is 4 away along the view
        // but 5 in a straight line.
        return alongView ? glm::dot(p - eye, fwd) : glm::length(p - eye);
    };

    // Pairs a draw with its sort keys, which are dropped once the order is settled.
    struct Keyed {
        int queue;
        float distance;
        DrawItem item;
    };
    std::vector<Keyed> keyed;
    // The merged scenery and the merged moving models draw the same way.
    auto addBatches = [&](const auto& batches) {
        for (const auto& b : batches) {
            if (!inMask(cam.cullingMask, b.layer) || !frustum.intersects(b.bounds)) continue;
            DrawItem d;
            d.mesh = b.mesh;
            d.texture = b.texture;
            d.receiveShadows = b.receiveShadows;
            keyed.push_back({Material::kOpaqueQueue, sortDistance(b.bounds.center), std::move(d)});
        }
    };
    addBatches(batcher_.batches());
    addBatches(moving_.batches());
    std::vector<DrawItem> instanced;
    moving_.instancedDraws([&](const Bounds& b) { return frustum.intersects(b); }, cam.cullingMask,
                           false, ViewScale::of(v.projection, eye, v.height), instanced);
    // Drawn before the scenery: the copies are mostly close to the camera.
    for (DrawItem& d : instanced) keyed.push_back({Material::kOpaqueQueue, 0.0f, std::move(d)});
    for (const MovingPiece& p : moving_.pieces()) {
        if (!inMask(cam.cullingMask, p.layer) || !frustum.intersects(p.bounds)) continue;
        const Material& m = *p.material;
        DrawItem d;
        d.mesh = p.mesh;
        d.model = p.model;
        d.baseColor = m.baseColor;
        d.emission = m.emission ? rgb(m.emissionColor) : Vec3(0);
        d.texture = m.texture;
        d.transparent = m.transparent;
        d.receiveShadows = p.receiveShadows;
        // Single pieces bring their material's queue, so they sort among the merged batches, which
        // use the opaque queue.
        keyed.push_back({m.queue(), sortDistance(p.bounds.center), std::move(d)});
    }
    // Opaque queues near to far (hidden pixels are then skipped early), transparent ones far
    // to near so blending composes.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool blended = a.item.transparent || a.queue >= 2500;
        return blended ? a.distance > b.distance : a.distance < b.distance;
    });
    v.items.reserve(keyed.size());
    for (Keyed& k : keyed) v.items.push_back(std::move(k.item));

    // Particles: camera-facing squares, far to near.
    const Quat rot = cam.gameObject().rotation();
    // The camera's own axes in world space; all squares share them and so lie parallel to the
    // picture plane.
    const Vec3 right = rot * vec3::right, up = rot * vec3::up;
    // Size and faded colour are worked out per puff, so puffs of different effects can be sorted
    // together.
    struct Puff {
        float distance;
        Vec3 position;
        float size;
        std::uint8_t color[4];
    };
    std::vector<Puff> puffs;
    for (const ParticleEffect* e : particles_) {
        if (!inMask(cam.cullingMask, e->gameObject().layer)) continue;
        for (const ParticleEffect::Particle& p : e->particles()) {
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            float size = lerp(e->size, e->endSize, t);
            Bounds b{p.position, Vec3(size * 0.5f)};
            if (!frustum.intersects(b)) continue;
            // Fades in quickly, then out over the whole life. With a colour alpha of 0.6: 0.12 at
            // birth, 0.552 at t = 0.08 where the rise ends, 0.3 halfway.
            float alpha = e->color.a * (1.0f - t) * std::min(1.0f, t * 10.0f + 0.2f);
            puffs.push_back(
                {sortDistance(p.position),
                 p.position,
                 size,
                 {toByte(e->color.r), toByte(e->color.g), toByte(e->color.b), toByte(alpha)}});
        }
    }
    // Sorted across all effects, because blending needs the farthest puff first even where two
    // clouds overlap.
    std::stable_sort(puffs.begin(), puffs.end(),
                     [](const Puff& a, const Puff& b) { return a.distance > b.distance; });
    v.particles.reserve(puffs.size() * 4);
    for (const Puff& p : puffs) {
        Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        // Runs anticlockwise from the lower left as the camera sees it, and uvs follows the same
        // order. drawFrame() counts on exactly four vertices per puff.
        const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                 p.position - r + u};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            ParticleVertex pv{corners[i], uvs[i], {p.color[0], p.color[1], p.color[2], p.color[3]}};
            v.particles.push_back(pv);
        }
    }
    // Added even with nothing in sight, so the view's clear settings still reach the backend.
    plan_.views.push_back(std::move(v));
}

}  // namespace bd
