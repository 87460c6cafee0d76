#pragma once
// A stream of small camera-facing puffs: wheel dust, boost exhaust. While playing it emits
// `rate` particles a second from its object's position, moving along the object's +z within
// a cone of `spread` degrees; each lives `lifetime` seconds, grows from `size` to `endSize`
// and fades out. Stopping ends the emission; the puffs already out fade away. The effect
// runs on game time, with its own random sequence, so runs repeat.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"

namespace bd {

class ParticleEffect : public Component {
public:
    float rate = 30;        // particles per second
    float lifetime = 1.2f;  // seconds
    float speed = 2;        // metres per second
    float spread = 20;      // degrees of the emission cone's half angle
    float size = 0.3f;      // diameter at birth, metres
    float endSize = 0.8f;   // diameter at the end of life
    float gravity = 0;      // metres per second squared, downward (negative rises)
    Color color{0.8f, 0.75f, 0.65f, 0.6f};
    int maxParticles = 500;
    bool playOnAwake = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Runs the effect forward by `dt` seconds (the frame update does this on its own).
    void simulate(float dt);

    static void describe(Describe<ParticleEffect>& d);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;
    Random random_{0x5eed};
};

}  // namespace bd
