/*
 * Keeps a list of live puffs and moves it forward once per update. simulate() first ages and moves
 * the existing puffs and removes the expired ones, then, while playing, turns elapsed time into
 * births. While enabled, the effect is registered with RenderWorld, which reads the list when it
 * plans a view.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace bd {

void ParticleEffect::describe(Describe<ParticleEffect>& d) {
    d.field("rate", &ParticleEffect::rate)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("spread", &ParticleEffect::spread)
        .field("size", &ParticleEffect::size)
        .field("endSize", &ParticleEffect::endSize)
        .field("gravity", &ParticleEffect::gravity)
        .field("color", &ParticleEffect::color)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .op("Play", &ParticleEffect::play)
        .op("Stop", &ParticleEffect::stop);
}

void ParticleEffect::awake() {
    if (playOnAwake) play();
}

void ParticleEffect::play() {
    // Calling play() on a running effect keeps the fraction of a particle already owed.
    if (!playing_) emitDebt_ = 0;
    playing_ = true;
}

void ParticleEffect::stop() {
    playing_ = false;
}

void ParticleEffect::onEnable() {
    world().service<RenderWorld>().addParticles(this);
}
void ParticleEffect::onDisable() {
    world().service<RenderWorld>().removeParticles(this);
}

void ParticleEffect::update() {
    // Paused puffs freeze in place but are still drawn.
    if (world().service<RenderWorld>().particlesPaused) return;
    simulate(static_cast<float>(world().time().deltaTime));
}

void ParticleEffect::simulate(float dt) {
    if (!(dt > 0)) return;
    const float life = lifetime > 0.01f ? lifetime : 0.01f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step already uses the new speed.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_ || !(rate > 0)) return;

    // Carries fractions between frames: at rate 30 and dt 1/60 the debt grows by 0.5, giving one
    // puff every second frame.
    emitDebt_ += rate * dt;
    const int cap = std::max(maxParticles, 0);
    const Vec3 origin = position();
    const Quat rot = rotation();
    const float cone = std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad;
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        // The debt is already paid, so births over the cap are dropped, not saved for later.
        if (static_cast<int>(particles_.size()) >= cap) continue;
        // A direction inside the cone around +z, spread evenly over its cap.
        float cosA = 1 - random_.value() * (1 - std::cos(cone));
        float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        float phi = random_.value() * 2 * kPi;
        Vec3 local(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
        float s = speed * (0.8f + 0.4f * random_.value());
        // Spread births over the frame so a slow frame gives a trail, not a clump.
        float born = random_.value() * dt;
        Vec3 v = rot * local * s;
        // A puff born 0.01 s ago starts with that age and 0.01 s of travel.
        particles_.push_back({origin + v * born, v, born, life * (0.85f + 0.3f * random_.value())});
    }
}

}  // namespace bd
