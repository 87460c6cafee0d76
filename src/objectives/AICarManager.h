#pragma once
// Sits on an emergency vehicle of the traffic (police car, ambulance, fire truck). Every two
// seconds, from ten seconds after it appears, it may sound its siren when the bus is within
// 25 m (29 chances in 5000 per check), then holds off for a minute. While the siren sounds,
// and five seconds beyond, it can mark the vehicle's lights as flashing: the traffic reads the
// marks each physics step and flashes the beacons with the counter and interval kept here.
// A police car that the bus ran into flashes its lights through the police scene.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/traffic/TrafficLightMarks.h"

namespace bd {

class AudioSource;

class AICarManager : public TrafficLightMarks {
public:
    bool isPolice = false;
    bool isAmbulance = false;
    bool isFireTruck = false;
    bool showEmissionAnimation = false;       // flash the lights while the siren plays
    std::shared_ptr<AudioClip> ambientSound;  // the siren
    float emissionAnimationCounter = 0;       // flash phase, advanced by the traffic, seconds
    float emissionAnimationInterval = 0.5f;   // half a flash period, seconds
    bool emissionAnimationActive = false;     // the lights are flashing
    bool soundPlayed = false;                 // the siren sounded within the last minute
    float nextUpdateTime = 0;                 // game time of the next check

    static constexpr float kQuietStart = 10;      // no siren this long after it appears
    static constexpr float kCheckInterval = 2;    // seconds between checks
    static constexpr float kSirenDistance = 25;   // the bus must be nearer, metres
    static constexpr int kDraws = 5000;           // a check draws 0..4999
    static constexpr int kSoundFrom = 4971;       // and sounds from this draw up
    static constexpr float kSilence = 60;         // seconds between two sirens
    static constexpr float kFlashAfterSiren = 5;  // flashing outlasts the clip by this
    static constexpr float kEmergencyInterval = 0.1f;
    static constexpr float kOtherInterval = 0.5f;

    bool isEmissionAnimationActive() const { return emissionAnimationActive; }
    bool isEmergencyVehicle() const { return isPolice || isAmbulance || isFireTruck; }
    void resetSoundPlayed();
    void stopEmissionAnimation();

    // The marks as the traffic reads and advances them.
    bool flashMark() const override { return emissionAnimationActive; }
    float flashCounter() const override { return emissionAnimationCounter; }
    void setFlashCounter(float seconds) override { emissionAnimationCounter = seconds; }
    float flashInterval() const override { return emissionAnimationInterval; }

    static void describe(Describe<AICarManager>& d);

protected:
    void start() override;
    void update() override;

private:
    AudioSource* output() const;
    bool pullingOver() const;
};

}  // namespace bd
