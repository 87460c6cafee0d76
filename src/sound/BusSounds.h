#pragma once
// The bus's driving sounds besides the engine's idle loop, which the bus and its dashboard
// pitch: the engine's rev-up and coast layers, crossfaded with the idle by the gas and the
// revolutions and played at the idle's pitch; the tyres squealing in a hard turn or under
// hard braking; the air brakes' hiss once as the bus comes to a stand; rain on the roof,
// for a weather setting to switch on; and the city around the bus (distant traffic, and
// birds by day). It makes its own sources on the bus when it starts.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AudioSource;
class WheelDrive;

class BusSounds : public Component {
public:
    float squealVolume = 0.5f;
    float airBrakeVolume = 0.6f;
    float rainVolume = 0.5f;
    float trafficVolume = 0.25f;
    float birdsVolume = 0.2f;
    float daylight = 1;       // 1 by day, 0 by night: the birds sing by day
    float rain = 0;           // 0 dry .. 1 heavy rain on the roof
    float fadePerSecond = 4;  // how fast the engine's mix and the squeal follow their targets

    // The glided engine mix and squeal level now (for the dashboard and checks).
    float idleShare() const { return idle_; }
    float revShare() const { return rev_; }
    float coastShare() const { return coast_; }
    float squealLevel() const { return squeal_; }

    // Rain on the roof, 0 dry .. 1 heavy: the weather's hook.
    void setRain(float intensity);

    // How loud the tyres squeal, 0..1: from the sideways pull of a turn (m/s²) past a grip
    // threshold, or from hard braking at speed.
    static float squealTarget(float lateralAccel, float brake, float speedKmh);

    static void describe(Describe<BusSounds>& d);

    static constexpr float kSquealLateral = 3.5f;   // m/s² where the tyres start to squeal
    static constexpr float kSquealBrake = 0.7f;     // brake pedal where hard braking starts
    static constexpr float kSquealBrakeSpeed = 15;  // km/h below which braking never squeals
    static constexpr float kHissArmSpeed = 8;       // km/h the bus must have reached to hiss

protected:
    void start() override;
    void update() override;

private:
    AudioSource* makeSource(const char* clip, bool loop);
    void followEngine(float gas, float dt);
    void followTyres(float speedKmh, float dt);
    void followStop(float speedKmh);
    void followWorld();
    static void keepPlaying(AudioSource* s, float volume);

    Ref<WheelDrive> drive_;
    Ref<AudioSource> engine_, revLayer_, coastLayer_, squealSrc_, airBrake_, rainSrc_, traffic_,
        birds_;
    float engineVolume_ = 0.7f;  // the idle loop's own volume, the engine's whole loudness
    float idle_ = 1, rev_ = 0, coast_ = 0, squeal_ = 0;
    bool moving_ = false;  // the bus has moved since it last stood
};

}  // namespace bd
