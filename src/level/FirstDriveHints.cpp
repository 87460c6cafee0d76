/*
 * Shows one hint at a time on the shared feedback line, driven by update while the game is Running
 * and has a bus. While shownHint is set, update only watches for that hint's end; otherwise, once
 * the pause is over and the line is free, it picks the first unshown hint whose condition holds.
 * The show method stores the hint as shown, notes its text and end time and passes it to the
 * GameManager. The distance helpers use GameManager::ins unchecked, so update tests it first.
 */
#include "level/FirstDriveHints.h"

#include <cmath>
#include <limits>

#include "hud/MapStopMarks.h"
#include "level/GameManager.h"
#include "objectives/BusStop.h"
#include "objectives/ParkingBay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {
const char* const kPedals = "Pedals";
const char* const kStop = "Stop";
const char* const kBoarding = "Boarding";
const char* const kParking = "Parking";
}  // namespace

bool FirstDriveHints::wasShown(const std::string& hint) {
    return SaveStore::instance().getInt(storeKey(hint), 0) != 0;
}

std::string FirstDriveHints::pedalsText(int controlType) {
    const char* steer = controlType == 1 ? "the arrow buttons steer" : "turn the wheel to steer";
    return std::string("GAS drives the bus, BRAKE slows and holds it; ") + steer + ".";
}

std::string FirstDriveHints::stopText(const std::string& where) {
    return "The nearest bus stop is " + where +
           ". Blue marks on the map show stops where people wait.";
}

std::string FirstDriveHints::boardingText() {
    return "Stop inside the stop's yellow zone and wait: passengers board one by one and pay.";
}

std::string FirstDriveHints::parkingText() {
    return "Park inside the marked bay and the level is done.";
}

std::string FirstDriveHints::whereFrom(const WheelDrive& bus, const Vec3& point) {
    const GameObject& b = bus.gameObject();
    Vec3 to = point - b.position();
    to.y = 0;
    const float dist = magnitude(to);
    // Rounded to tens, at least 10: 124 m gives lround(12.4) * 10 = 120, and 3 m gives 0, raised
    // to 10.
    const int metres = std::max(10, static_cast<int>(std::lround(dist / 10)) * 10);
    std::string way = "here";
    if (dist > 1e-3f) {
        Vec3 fwd = b.forward();
        fwd.y = 0;
        // A bus pointing straight up or down has no level heading to normalize, so the world's
        // forward is used.
        const Vec3 f = magnitude(fwd) > 1e-4f ? normalized(fwd) : vec3::forward;
        const Vec3 d = to / dist;
        // The cosine of the angle off the heading: above 0.9 is within about 26 degrees, below
        // -0.7 beyond about 134. A point 45 degrees to the right gives 0.71 and reads "ahead on
        // your right".
        const float ahead = dot(d, f);
        // Up cross forward points right: (0,1,0) x (0,0,1) = (1,0,0).
        const bool right = dot(d, normalized(glm::cross(vec3::up, f))) > 0;
        const char* side = right ? "right" : "left";
        if (ahead > 0.9f)
            way = "ahead";
        else if (ahead < -0.7f)
            way = "behind you";
        else if (ahead > 0.3f)
            way = std::string("ahead on your ") + side;
        else
            way = std::string("on your ") + side;
    }
    return "about " + std::to_string(metres) + " m " + way;
}

void FirstDriveHints::start() {
    nextAllowed = 0;
}

bool FirstDriveHints::lineFree() const {
    GameManager* gm = GameManager::ins;
    GameObject* canvas = gm ? gm->getCanvas() : nullptr;
    GameObject* line = canvas ? canvas->find("Feedback") : nullptr;
    // A missing line counts as not free, so without a canvas no hint is used up unseen.
    return line && !line->activeSelf();
}

void FirstDriveHints::markShown(const std::string& hint) {
    SaveStore& store = SaveStore::instance();
    store.setInt(storeKey(hint), 1);
    store.save();
}

void FirstDriveHints::show(const std::string& hint, const std::string& text) {
    // Stored before it is displayed, so a hint cut short does not come back in a later run.
    markShown(hint);
    shownHint = hint;
    shownText_ = text;
    shownUntil = Time::time() + showFor;
    GameManager::ins->showFeedbackMessage(text, 0);
    SoundManager::play(&SoundManager::hintSound);
}

BusStop* FirstDriveHints::nearestStop(bool waitingOnly, float& dist) const {
    WheelDrive* bus = GameManager::ins->bus.get();
    BusStop* best = nullptr;
    // With no match, dist stays at the largest float and the result is null.
    dist = std::numeric_limits<float>::max();
    if (!bus) return nullptr;
    for (BusStop* s : world().findObjectsOfType<BusStop>()) {
        if (waitingOnly && MapStopMarks::waitingAt(*s) == 0) continue;
        const float d = distance(s->gameObject().position(), bus->gameObject().position());
        if (d < dist) {
            dist = d;
            best = s;
        }
    }
    return best;
}

bool FirstDriveHints::bayNearBus() const {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm->bus.get();
    GameObject* lot = gm->parkingLot.get();
    if (!bus || !lot) return false;
    for (ParkingBay* bay : lot->getComponentsInChildren<ParkingBay>()) {
        // The bay's middle: half its length in from its open end.
        const GameObject& o = bay->gameObject();
        const Vec3 middle = o.position() + o.forward() * (bay->length / 2);
        if (distance(middle, bus->gameObject().position()) < bayNear) return true;
    }
    return false;
}

void FirstDriveHints::update() {
    GameManager* gm = GameManager::ins;
    if (!gm || gm->gameState != GameState::Running || !gm->bus) return;
    const float now = Time::time();
    // The first delay counts from the first update that finds the level running with a bus, not
    // from start.
    if (runningSince_ < 0) {
        runningSince_ = now;
        nextAllowed = now + firstAfter;
    }

    // The hint on the line: closed when its time is up, or gone when tapped or replaced.
    if (!shownHint.empty()) {
        GameObject* canvas = gm->getCanvas();
        GameObject* text = canvas ? canvas->find("Feedback/Text") : nullptr;
        Text* t = text ? text->getComponent<Text>() : nullptr;
        // A hidden line or a different text means the hint was closed or replaced. Checking this
        // before closing keeps another message from being cut off.
        const bool stillOurs = !lineFree() && t && t->text == shownText_;
        if (now >= shownUntil && stillOurs) gm->closeFeedbackMessage();
        if (now >= shownUntil || !stillOurs) {
            shownHint.clear();
            // The gap counts from the actual end: a hint shown at 10 s and gone at 12 s lets the
            // next one show from 14 s with a gap of 2.
            nextAllowed = now + gap;
        }
        return;
    }
    if (now < nextAllowed || !lineFree()) return;

    // The one that helps now, in the order a first drive meets them.
    float dist = 0;
    // Nothing else shows before the pedals hint. Boarding is tested ahead of Stop, so a bus
    // already near waiting passengers skips the directions. Parking needs Stop marked but not
    // Boarding, so a player who never nears a waiting stop still gets it.
    if (!wasShown(kPedals)) {
        show(kPedals, pedalsText(SaveStore::instance().getInt("SteeringControlType", 2)));
    } else if (!wasShown(kBoarding) && nearestStop(true, dist) && dist < stopNear) {
        // At a stop already: where the stop is goes without saying.
        if (!wasShown(kStop)) markShown(kStop);
        show(kBoarding, boardingText());
    } else if (!wasShown(kStop)) {
        // Stops with people waiting come first; any stop will do when nobody waits.
        BusStop* s = nearestStop(true, dist);
        if (!s) s = nearestStop(false, dist);
        if (s)
            show(kStop, stopText(whereFrom(*gm->bus, s->gameObject().position())));
        else
            markShown(kStop);  // a city without stops
    } else if (!wasShown(kParking) && bayNearBus()) {
        show(kParking, parkingText());
    }
}

void FirstDriveHints::describe(Describe<FirstDriveHints>& d) {
    d.field("showFor", &FirstDriveHints::showFor)
        .field("firstAfter", &FirstDriveHints::firstAfter)
        .field("gap", &FirstDriveHints::gap)
        .field("stopNear", &FirstDriveHints::stopNear)
        .field("bayNear", &FirstDriveHints::bayNear);
}

}  // namespace bd
