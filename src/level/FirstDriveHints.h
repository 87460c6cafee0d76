#pragma once
// The first drive's hints: short lines on the feedback line that teach a new player level 1,
// each at the moment it helps and each once for good (stored as "HintShown_" + its name, 1
// once shown):
//   "Pedals"   as the level starts: the pedals and the wheel (or the steer buttons);
//   "Stop"     a little later: where the nearest stop with people waiting is (else the
//              nearest stop), and the map's marks;
//   "Boarding" when the bus first comes near a stop where passengers wait: stand in its zone;
//   "Parking"  when the bus first comes near the marked bay: parking there ends the level.
// A hint waits while the feedback line shows something else, stays `showFor` seconds, and a
// tap on the line closes it sooner. The level controller adds this to level 1 in a player's run.
#include <string>

#include "platform/core/Component.h"

namespace bd {

class BusStop;
class WheelDrive;

class FirstDriveHints : public Component {
public:
    float showFor = 8;      // seconds a hint stays on the line
    float firstAfter = 1;   // seconds of driving before the first hint
    float gap = 2;          // seconds between one hint closing and the next showing
    float stopNear = 25;    // metres: a stop this near, with people waiting, is "near"
    float bayNear = 45;     // metres: the bay this near is "near"
    std::string shownHint;  // the hint on the line now, empty when none
    float shownUntil = 0;   // game time it closes
    float nextAllowed = 0;  // game time the next hint may show

    // The stored key of a hint.
    static std::string storeKey(const std::string& hint) { return "HintShown_" + hint; }
    static bool wasShown(const std::string& hint);

    // The hint texts. `controlType` is the stored steering control (1 buttons, 2 wheel);
    // `where` says where the nearest stop lies ("120 m ahead").
    static std::string pedalsText(int controlType);
    static std::string stopText(const std::string& where);
    static std::string boardingText();
    static std::string parkingText();
    // Where a point lies from the bus, in its own terms: "about 120 m ahead on your left".
    static std::string whereFrom(const WheelDrive& bus, const Vec3& point);

    static void describe(Describe<FirstDriveHints>& d);

protected:
    void start() override;
    void update() override;

private:
    bool lineFree() const;
    void show(const std::string& hint, const std::string& text);
    void markShown(const std::string& hint);
    BusStop* nearestStop(bool waitingOnly, float& dist) const;
    bool bayNearBus() const;

    float runningSince_ = -1;  // game time the level first ran, -1 before
    std::string shownText_;    // what the hint on the line says
};

}  // namespace bd
