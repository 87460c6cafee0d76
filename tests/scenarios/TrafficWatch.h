/*
 * Each sample narrows the traffic system's cars to those active and holding an object, tests each
 * one's standing time and position, then compares them in pairs. The findings go into the run's
 * notes, where a failure's key first appears when that failure happens, so a test can simply ask
 * whether the key exists. The time of the next sample is kept between frames, so one watch has to
 * last the whole run.
 */
#pragma once
// Watches the city's traffic during a whole run and notes what must never happen: a car that
// stands for more than a minute without being sent back to its pool, a car off the roads, two
// cars overlapping. Checked once a second of game time.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {

struct TrafficWatch {
    double nextCheck = 0;

    // Two cars' footprints overlap (separating axes of two rectangles on the ground).
    static bool overlap(const TrafficCar& a, const TrafficCar& b) {
        const GameObject& oa = a.gameObject();
        const GameObject& ob = b.gameObject();
        const Vec3 ca = oa.position(), cb = ob.position();
        const Vec3 axes[4] = {oa.right(), oa.forward(), ob.right(), ob.forward()};
        for (Vec3 axis : axes) {
            // Height is dropped, so cars one above the other would count as overlapping.
            axis.y = 0;
            const float len = magnitude(axis);
            if (len < 1e-4f) continue;
            axis /= len;
            // Half the footprint's extent along the axis: a car 2 wide and 4 long, turned 45
            // degrees to it, gives 0.71 + 1.41 = 2.12.
            auto radius = [&axis](const GameObject& o, const TrafficCar& c) {
                return std::abs(dot(o.right(), axis)) * c.width() / 2 +
                       std::abs(dot(o.forward(), axis)) * c.length() / 2;
            };
            // One axis with a gap proves the two apart; footprints that just touch still count as
            // overlapping.
            if (std::abs(dot(cb - ca, axis)) > radius(oa, a) + radius(ob, b)) return false;
        }
        return true;
    }

    void check(World& world, Notes& notes) {
        const double now = world.time().time;
        if (now < nextCheck) return;
        nextCheck = now + 1;
        TrafficSystem* traffic = TrafficSystem::find(world);
        if (!traffic) {
            notes["no traffic"] = 1;
            return;
        }
        const auto& cars = traffic->cars();
        int active = 0;
        std::vector<const TrafficCar*> live;
        // Filled in step with `live`, so one index gives both the car and its lane state.
        std::vector<const TrafficSystem::Car*> liveState;
        for (const TrafficSystem::Car& c : cars) {
            if (!c.active || !c.car) continue;
            ++active;
            live.push_back(c.car.get());
            liveState.push_back(&c);
            const double still = now - c.lastMoved;
            notes["longest still"] = std::max(notes["longest still"], still);
            // Counts samples, not cars: a car still for 65 seconds adds about five.
            if (still > 60) notes["cars standing over a minute"] += 1;
            if (!traffic->graph().onRoad(c.car->gameObject().position(), 1.0f))
                notes["cars off the roads"] += 1;
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = i + 1; j < live.size(); ++j)
                if (overlap(*live[i], *live[j])) {
                    notes["overlapping pairs"] += 1;
                    if (std::getenv("TRAFFIC_WATCH_VERBOSE"))
                        std::cerr << now << " overlap: seg " << liveState[i]->segment << " s "
                                  << liveState[i]->s << " v " << liveState[i]->speed << " / seg "
                                  << liveState[j]->segment << " s " << liveState[j]->s << " v "
                                  << liveState[j]->speed << "\n";
                }
        notes["cars"] = double(cars.size());
        // Without the count test, the missing key would read as 0 and the minimum would stay
        // there.
        notes["fewest active"] = notes.count("fewest active")
                                     ? std::min(notes["fewest active"], double(active))
                                     : active;
        notes["recycled"] = traffic->recycled();
        notes["respawned"] = traffic->respawned();
        double moving = 0;
        for (const TrafficSystem::Car& c : cars) moving += c.active && c.speed > 0.5f;
        // Divided by "samples", this gives the average number of cars moving.
        notes["moving samples"] += moving;
        notes["samples"] += 1;
    }
};

}  // namespace bd::scenario
