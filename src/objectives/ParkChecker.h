#pragma once
// Sits on the bus. It decides that the bus is parked, which pays the parking bonus and
// completes the level: it is inside two distinct "ParkingSpot" volumes at once and, where the
// volumes belong to a ParkingBay, its footprint (its own box collider) lies inside the bay's
// lines, square to them. The bus that straightens up in the bay parks the moment it is
// inside. It also decides that the bus hit something: a crash when the object belongs to a
// parking lot or is a car of the traffic, a knock otherwise; and a police car of the traffic,
// hit at any speed, brings the police scene that ends the level with a ticket; a person of the
// streets hit at the crash speed falls, and the level is lost.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class WheelDrive;

class ParkChecker : public Component {
public:
    int parkingSpots = 0;                          // distinct volumes the bus is in, 0..2
    std::vector<Ref<GameObject>> parkingSpotList;  // the volumes counted, each once
    float nextCrashTime = 0;                       // collisions before this game time are ignored

    static constexpr int kParkingBonus = 100;
    static constexpr float kCrashSpeedKmh = 7;
    static constexpr float kCrashSpeedMph = 4.347f;
    static constexpr float kCrashCooldown = 1;
    static constexpr float kKnockCooldown = 0.5f;
    static constexpr float kKnockHeight = 0.5f;  // contacts this far below the origin are silent

    bool parkingSpotEntered(GameObject* ps) const;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    // The bus is inside the lines of the bay its counted volumes belong to (always true for
    // volumes outside a bay).
    bool insideTheLines() const;

    static void describe(Describe<ParkChecker>& d);

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    WheelDrive* bus() const;
    bool atCrashSpeed() const;
    void hitPedestrian(GameObject& figure);
    void checkParked();
};

}  // namespace bd
