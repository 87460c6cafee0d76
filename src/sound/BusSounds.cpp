/*
 * Mixes the bus's sounds anew each frame from the pedals, the body's motion and the weather
 * fields. start finds the engine's source and adds one silent source per extra sound; update then
 * turns the inputs into target levels. The engine shares and the squeal glide towards their
 * targets, while rain, traffic and birds take theirs at once. Loops pass through keepPlaying,
 * which starts and stops them, but the air brake is a single shot fired by followStop.
 */
#include "sound/BusSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "sound/EngineMix.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// Moves at most rate * dt towards the target and never overshoots: at rate 4 and dt 0.02 a step is
// 0.08, so going from 0 to 1 takes about a quarter of a second.
float glide(float from, float to, float rate, float dt) {
    const float step = rate * dt;
    return from + std::clamp(to - from, -step, step);
}

}  // namespace

void BusSounds::describe(Describe<BusSounds>& d) {
    d.field("squealVolume", &BusSounds::squealVolume)
        .field("airBrakeVolume", &BusSounds::airBrakeVolume)
        .field("rainVolume", &BusSounds::rainVolume)
        .field("trafficVolume", &BusSounds::trafficVolume)
        .field("birdsVolume", &BusSounds::birdsVolume)
        .field("daylight", &BusSounds::daylight)
        .field("rain", &BusSounds::rain)
        .field("fadePerSecond", &BusSounds::fadePerSecond);
}

AudioSource* BusSounds::makeSource(const char* clip, bool loop) {
    AudioSource* s = gameObject().addComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = 0;
    s->clip = ClipLibrary::shared().get(clip);
    return s;
}

void BusSounds::start() {
    drive_ = gameObject().getComponent<WheelDrive>();
    // The idle loop is the bus's engine source: the first on the bus.
    engine_ = gameObject().getComponent<AudioSource>();
    // Taken before update starts scaling this source, so each mix is a share of the original
    // volume and not of the last frame's result.
    if (AudioSource* e = engine_.get()) engineVolume_ = e->volume;
    revLayer_ = makeSource("engine_rev", true);
    coastLayer_ = makeSource("engine_coast", true);
    squealSrc_ = makeSource("tyre_squeal", true);
    airBrake_ = makeSource("air_brake", false);
    airBrake_->volume = airBrakeVolume;
    rainSrc_ = makeSource("rain_roof", true);
    traffic_ = makeSource("city_traffic", true);
    birds_ = makeSource("birds", true);
}

void BusSounds::setRain(float intensity) {
    // A NaN would pass through clamp unchanged, so non-finite input counts as dry first.
    rain = std::clamp(std::isfinite(intensity) ? intensity : 0.0f, 0.0f, 1.0f);
}

// The louder cause wins; the two are not added. A pull of 4.75 m/s² gives (4.75 - 3.5) / 2.5 =
// 0.5. Brake 0.85 gives 0.5 as well, but at 22.5 km/h the speed factor halves it to 0.25.
float BusSounds::squealTarget(float lateralAccel, float brake, float speedKmh) {
    if (!std::isfinite(lateralAccel) || !std::isfinite(brake) || !std::isfinite(speedKmh)) return 0;
    const float turn = std::clamp((std::fabs(lateralAccel) - kSquealLateral) / 2.5f, 0.0f, 1.0f);
    const float hard = std::clamp((brake - kSquealBrake) / (1 - kSquealBrake), 0.0f, 1.0f);
    const float fast = std::clamp((speedKmh - kSquealBrakeSpeed) / 15.0f, 0.0f, 1.0f);
    return std::max(turn, hard * fast);
}

// A looping layer plays while it is heard and stops when it has faded out.
void BusSounds::keepPlaying(AudioSource* s, float volume) {
    if (!s || !s->isActiveAndEnabled()) return;
    s->volume = volume;
    // The small threshold keeps a nearly silent loop from holding a playing source.
    if (volume > 0.001f && !s->isPlaying()) s->play();
    if (volume <= 0.001f && s->isPlaying()) s->stop();
}

void BusSounds::update() {
    const float dt = Time::deltaTime();
    const InputManager* in = InputManager::ins;
    const Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    const float speedKmh = rb ? glm::length(rb->velocity()) * 3.6f : 0;
    followEngine(in ? in->gasInputMobile : 0, dt);
    followTyres(speedKmh, dt);
    followStop(speedKmh);
    followWorld();
}

// The idle loop keeps the pitch the bus and the dashboard give it; the other layers take the
// same pitch, and the gas and the revolutions share the loudness out among the three.
void BusSounds::followEngine(float gas, float dt) {
    AudioSource* engine = engine_.get();
    const bool running = engine && engine->isActiveAndEnabled() && engine->isPlaying();
    const float pitch = engine ? engine->pitch : 1;
    // Pitch stands in for the revolutions: 1 maps to 0, 1.2 to 0.5 and 1.4 to 1.
    const EngineMix target = EngineMix::at(gas, (pitch - 1) / 0.4f);
    const float rate = fadePerSecond;
    idle_ = glide(idle_, target.idle, rate, dt);
    rev_ = glide(rev_, target.rev, rate, dt);
    coast_ = glide(coast_, target.coast, rate, dt);
    // With the engine off, its own volume is left alone and both layers get 0, which stops them.
    // The shares keep gliding meanwhile, so the mix is current when it runs again.
    if (running) engine->volume = engineVolume_ * EngineMix::volume(idle_);
    for (auto [layer, share] : {std::pair{revLayer_.get(), rev_}, {coastLayer_.get(), coast_}}) {
        if (!layer) continue;
        layer->pitch = pitch;
        keepPlaying(layer, running ? engineVolume_ * EngineMix::volume(share) : 0);
    }
}

void BusSounds::followTyres(float speedKmh, float dt) {
    const Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    const InputManager* in = InputManager::ins;
    // The sideways pull of a turn: the speed times the rate of turning.
    const float lateral = rb ? glm::length(rb->velocity()) * std::fabs(rb->angularVelocity().y) : 0;
    // At 10 m/s and 0.5 rad/s the pull is 5 m/s², a target of 0.6.
    const float target = squealTarget(lateral, in ? in->brakeInputMobile : 0, speedKmh);
    squeal_ = glide(squeal_, target, fadePerSecond, dt);
    keepPlaying(squealSrc_.get(), squeal_ * squealVolume);
}

// The brakes breathe out once each time the bus comes to a stand after moving.
void BusSounds::followStop(float speedKmh) {
    const WheelDrive* drive = drive_.get();
    // Arming needs more than 8 km/h, so a bus that creeps to 6 and halts makes no hiss, and jitter
    // around the standing limit cannot repeat it.
    if (speedKmh > kHissArmSpeed) moving_ = true;
    const bool standing = drive ? drive->standing() : speedKmh < 5;
    if (moving_ && standing) {
        // Disarmed even when the source cannot play, so no late hiss follows once it is enabled.
        moving_ = false;
        if (AudioSource* s = airBrake_.get(); s && s->isActiveAndEnabled()) {
            s->volume = airBrakeVolume;
            s->play();
        }
    }
}

void BusSounds::followWorld() {
    keepPlaying(rainSrc_.get(), rain * rainVolume);
    keepPlaying(traffic_.get(), trafficVolume);
    keepPlaying(birds_.get(), std::clamp(daylight, 0.0f, 1.0f) * birdsVolume);
}

}  // namespace bd
