/*
 * Guides the player to the parking lot with the HUD arrow. In each fixed step of a running level,
 * fixedUpdate refreshes the two wheel reference points and calls headToParkingLot, which finds the
 * lot, decides whether the arrow shows and has updateGps turn it. The points must be set before
 * that call, because updateGps uses them to tell left from right. At the start the arrow and the
 * quest markers are hidden, and a routine brings the countdown back a frame later.
 */
#include "objectives/QuestManager.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "objectives/GasStation.h"
#include "objectives/ParkingLot.h"
#include "objectives/QuestMarker.h"
#include "platform/core/World.h"
#include "platform/physics/WheelCollider.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "vehicle/WheelDrive.h"

namespace bd {

QuestManager* QuestManager::ins = nullptr;

void QuestManager::awake() {
    ins = this;
}

void QuestManager::onDestroy() {
    // Another manager may have awoken and taken over the pointer before this one goes; clearing it
    // only when it still points here keeps that one reachable.
    if (ins == this) ins = nullptr;
}

void QuestManager::start() {
    parkingLot.reset();
    questMarkers.clear();
    for (QuestMarker* m : world().findObjectsOfType<QuestMarker>(true)) {
        const std::string key = "QuestCompleted_" + m->gameObject().name;
        // A marker is listed only while its save entry is missing or 0. The key is built from the
        // object's name, so markers that share a name also share their completion.
        if (SaveStore::instance().getInt(key, 0) == 0) questMarkers.push_back(m);
    }
    if (!gps) {
        if (GameObject* canvas = world().find("Canvas")) gps = canvas->find("Gps");
    }
    setGpsShown(false);
    hideQuestMarkers();
    startRoutine(showQuestTimeRoutine());
}

Routine QuestManager::showQuestTimeRoutine() {
    // The level controller hides the group in its own start-up; showing it a frame later
    // keeps the countdown visible whichever of the two started first.
    co_await nextFrame();
    GameObject* canvas = world().find("Canvas");
    GameObject* text = canvas ? canvas->find("TopPanel/QuestTime/Text") : nullptr;
    // The object to show is the text's parent, the whole group, and not just the text.
    if (text && text->parent()) text->parent()->setActive(true);
}

void QuestManager::setGpsShown(bool shown) {
    GameObject* arrow = gps.get();
    // Calls setActive only on a real change, as headToParkingLot asks for a state in every step.
    if (arrow && arrow->activeSelf() != shown) arrow->setActive(shown);
}

void QuestManager::hideQuestMarkers() {
    for (QuestMarker* m : world().findObjectsOfType<QuestMarker>(true)) {
        m->gameObject().setActive(false);
    }
}

void QuestManager::findParkingLot() {
    GameManager* gm = GameManager::ins;
    // The controller's own lot comes first, and a search of the world is the fallback. If both
    // fail, parkingLot stays empty and headToParkingLot searches again in the next step.
    ParkingLot* lot = gm && gm->parkingLot ? gm->parkingLot->getComponent<ParkingLot>() : nullptr;
    parkingLot = lot ? lot : world().findObjectOfType<ParkingLot>();
}

void QuestManager::fixedUpdate() {
    if (!GameManager::isRunning()) return;
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm->bus.get();
    if (!bus) return;

    // Gives the bus itself when wheel i is missing, so the reference points are never left empty
    // here.
    auto wheelObject = [&](std::size_t i) -> GameObject* {
        if (i < bus->m_Wheels.size() && bus->m_Wheels[i]) return &bus->m_Wheels[i]->gameObject();
        return &bus->gameObject();
    };
    leftPoint = wheelObject(0);
    rightPoint = wheelObject(1);
    headToParkingLot();
}

void QuestManager::headToParkingLot() {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    if (!bus) return;
    if (!parkingLot) findParkingLot();
    ParkingLot* lot = parkingLot.get();
    if (!lot) {
        setGpsShown(false);  // nowhere to point to
        return;
    }
    if (distance(bus->gameObject().position(), lot->gameObject().position()) < kHideDistance) {
        setGpsShown(false);
        return;
    }
    setGpsShown(true);
    updateGps(lot->gameObject());
}

void QuestManager::updateGps(GameObject& target) {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    GameObject* arrow = gps.get();
    if (!bus || !arrow) return;

    const GameObject& b = bus->gameObject();
    const Vec3 toTarget = target.position() - b.position();
    float e = 0;
    // A target at the bus's own position gives no direction to look in, so the angle then stays 0.
    if (magnitude(toTarget) > 1e-6f) {
        const Quat q = lookRotation(toTarget, vec3::up);
        const Quat r = b.rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The cap
        // at 1 keeps a rounding error from taking acos out of its domain.
        const float c = std::min(std::abs(glm::dot(q, r)), 1.0f);
        // The angle between two rotations is twice the arc cosine of their dot product, here
        // turned into degrees: c = 0.7071 gives 2 * 0.7854 * 57.29578, about 90.
        e = c > 0.999999f ? 0.0f : 2.0f * std::acos(c) * 57.29578f;
    }
    const GameObject* left = leftPoint ? leftPoint.get() : &b;
    const GameObject* right = rightPoint ? rightPoint.get() : &b;
    const bool nearerLeft = distance(target.position(), left->position()) <
                            distance(target.position(), right->position());
    // The angle so far has no sign, so the nearer wheel decides the side: 90 stays 90 when wheel 0
    // is nearer and becomes -90 otherwise, a tie included.
    if (!nearerLeft) e = -e;
    arrow->setLocalRotation(euler(0, 0, e));
}

void QuestManager::describe(Describe<QuestManager>& d) {
    d.field("gps", &QuestManager::gps)
        .field("leftPoint", &QuestManager::leftPoint)
        .field("rightPoint", &QuestManager::rightPoint)
        .op("headToParkingLot", &QuestManager::headToParkingLot)
        .op("findParkingLot", &QuestManager::findParkingLot)
        .op("hideQuestMarkers", &QuestManager::hideQuestMarkers);
}

}  // namespace bd
