#pragma once
// Watches the city's walkers during a whole run, every frame, and notes what must never
// happen: a walker off the pavements and crossings, a walker stepping onto a crossing while its
// walk signal is off, two walkers overlapping, a traffic car's footprint over a walker, a
// walker appearing where the main camera shows it. It also counts what should happen: walkers
// crossing, at the junctions' lit crossings too, and walkers waiting at a kerb.
#include <cmath>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Screen.h"
#include "platform/walkers/WalkerSystem.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {

struct WalkerWatch {
    std::map<const Walker*, int> lastCrossing;
    std::set<const Walker*> seen;

    // Strictly on the screen of the main camera, feet or head.
    static bool onScreen(const Vec3& p) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        const int w = Screen::width(), h = Screen::height();
        for (float up : {0.0f, 1.8f}) {
            const Vec3 s = cam->worldToScreenPoint(p + Vec3{0, up, 0}, w, h);
            if (s.z > 0 && s.z < cam->farClipPlane && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h)
                return true;
        }
        return false;
    }

    // A car's footprint on the ground, widened by `r`, holds the point.
    static bool under(const TrafficCar& car, const Vec3& p, float r) {
        const GameObject& o = car.gameObject();
        Vec3 d = p - o.position();
        d.y = 0;
        Vec3 f = o.forward(), s = o.right();
        f.y = s.y = 0;
        f = normalized(f);
        s = normalized(s);
        return std::abs(dot(d, f)) <= car.length() / 2 + r &&
               std::abs(dot(d, s)) <= car.width() / 2 + r;
    }

    void check(World& world, Notes& notes) {
        WalkerSystem* walkers = WalkerSystem::find(world);
        TrafficSystem* traffic = TrafficSystem::find(world);
        if (!walkers || !traffic) {
            notes["no walkers or traffic"] = 1;
            return;
        }
        const WalkGraph& paths = walkers->graph();
        const std::vector<Walker*> all = walkers->walkers();
        std::vector<Vec3> placed;
        for (Walker* w : all) {
            if (!w->gameObject().activeInHierarchy()) continue;  // not yet spawned
            const Vec3 p = w->gameObject().position();
            placed.push_back(p);
            if (!seen.count(w)) {
                seen.insert(w);
                notes["spawned"] += 1;
                if (onScreen(p)) notes["spawned in view"] += 1;
            }
            if (!paths.onWalkway(p, 0.1f)) notes["walkers off the walkways"] += 1;
            const int was = lastCrossing.count(w) ? lastCrossing[w] : -1;
            const int now = w->crossing();
            if (was < 0 && now >= 0) {
                notes["crossings entered"] += 1;
                if (!traffic->walkSignal(now)) notes["crossed without the walk signal"] += 1;
                const LaneGraph::Crossing& c = traffic->graph().crossings[now];
                if (c.junction >= 0 && traffic->graph().junctions[c.junction].lit)
                    notes["junction crossings entered"] += 1;
            }
            if (w->doing() == Walker::Doing::Waiting && now < 0) notes["waiting samples"] += 1;
            lastCrossing[w] = now;
            for (const TrafficSystem::Car& c : traffic->cars())
                if (c.active && c.car && under(*c.car, p, 0.25f))
                    notes["cars through walkers"] += 1;
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                Vec3 d = placed[i] - placed[j];
                d.y = 0;
                if (magnitude(d) < WalkerSystem::kGap - 0.01f) notes["overlapping walkers"] += 1;
            }
        notes["walkers"] = double(placed.size());
    }
};

}  // namespace bd::scenario
