#include "platform/walkers/WalkerSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Screen.h"

namespace bd {

namespace {

constexpr float kStepBackSpeed = 2.2f;   // m/s out of a bus's way
constexpr float kBusMargin = 0.6f;       // m kept from the bus's way, beyond a walker's room
constexpr float kTurnRoundAfter = 3;     // s blocked before turning round
constexpr float kCarLookOut = 20;        // m: a car this near and coming keeps walkers on the kerb
constexpr float kBusLookOutSeconds = 9;  // the bus must not reach a crossing this soon
constexpr float kSpawnRoom = 1.5f;       // m from everyone else for a new walker
constexpr double kSettleSeconds = 1.5;   // s for the camera to settle behind the bus

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

Vec3 rightOf(const Vec3& dir) {
    return {dir.z, 0, -dir.x};
}

}  // namespace

void readValue(const Json& v, WalkerCrowd& out, ReadContext& ctx) {
    if (!v.is_object()) {
        ctx.error("expected an object with \"count\", \"minSpeed\" and \"maxSpeed\", found " +
                  v.dump());
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        ctx.pushPath("." + it.key());
        if (it.key() == "count") {
            if (!it->is_number_integer() || it->get<int>() < 0 ||
                it->get<int>() > WalkerCrowd::kMostWalkers)
                ctx.error("a walker count is a whole number from 0 to " +
                          std::to_string(WalkerCrowd::kMostWalkers) + ", found " + it->dump());
            else
                out.count = it->get<int>();
        } else if (it.key() == "minSpeed" || it.key() == "maxSpeed") {
            float& speed = it.key() == "minSpeed" ? out.minSpeed : out.maxSpeed;
            if (!it->is_number() || it->get<float>() < 0.3f || it->get<float>() > 3.0f)
                ctx.error("a walking pace is from 0.3 to 3 m/s, found " + it->dump());
            else
                speed = it->get<float>();
        } else {
            ctx.error("unknown field \"" + it.key() + "\"");
        }
        ctx.popPath();
    }
    if (out.minSpeed > out.maxSpeed) ctx.error("the crowd's minSpeed is above its maxSpeed");
}

void WalkerSystem::describe(Describe<WalkerSystem>& d) {
    d.field("figures", &WalkerSystem::figures)
        .field("crowd", &WalkerSystem::crowd)
        .field("spawnClearance", &WalkerSystem::spawnClearance)
        .field("stepBackSeconds", &WalkerSystem::stepBackSeconds)
        .field("crossingWait", &WalkerSystem::crossingWait);
}

WalkerSystem* WalkerSystem::find(const World& world) {
    auto all = world.findObjectsOfType<WalkerSystem>();
    return all.empty() ? nullptr : all.front();
}

std::vector<Walker*> WalkerSystem::walkers() const {
    std::vector<Walker*> out;
    for (const Entry& e : entries_)
        if (Walker* w = e.walker.get()) out.push_back(w);
    return out;
}

TrafficSystem* WalkerSystem::traffic() const {
    if (!trafficLooked_) {
        traffic_ = TrafficSystem::find(world());
        trafficLooked_ = true;
    }
    return traffic_.get();
}

bool WalkerSystem::inView(const Vec3& p) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const int w = Screen::width() > 0 ? Screen::width() : 1280;
    const int h = Screen::height() > 0 ? Screen::height() : 720;
    // Feet and head, with a margin round the screen for the figure's width and a camera that
    // turns a little.
    const float mx = 0.2f * float(w), my = 0.2f * float(h);
    for (float up : {0.0f, 1.8f}) {
        const Vec3 s = cam->worldToScreenPoint(p + Vec3{0, up, 0}, w, h);
        if (s.z > 0 && s.z < cam->farClipPlane && s.x > -mx && s.x < float(w) + mx && s.y > -my &&
            s.y < float(h) + my)
            return true;
    }
    return false;
}

// ---- the paths and the figures -------------------------------------------------------------

void WalkerSystem::buildPaths() {
    TrafficSystem* t = traffic();
    graph_.build(world(), t ? &t->graph() : nullptr);
    built_ = true;
}

// Figures placed in the scene, or made there by others, join the walkers.
void WalkerSystem::adoptPlaced() {
    for (Walker* w : world().findObjectsOfType<Walker>()) {
        if (w->placed_ || w->gameObject().parent() == &gameObject()) continue;
        const bool known = std::any_of(entries_.begin(), entries_.end(),
                                       [w](const Entry& e) { return e.walker.get() == w; });
        if (known) continue;  // one with no path to join stands where it is
        entries_.push_back({Ref<Walker>(w), -1});
        join(*w);
    }
}

void WalkerSystem::makeFigures() {
    if (figures.empty()) return;
    if (share_ < 0) share_ = SaveStore::instance().getIntWithin("CrowdShare", 100, 10, 100);
    crowdSize_ = static_cast<int>(std::lround(crowd.count * share_ / 100.0));
    for (; made_ < crowdSize_; ++made_) {
        GameObject* o = world().instantiate(figures[made_ % figures.size()], &gameObject());
        if (!o) continue;  // the template's fault is logged
        Walker* w = o->getComponent<Walker>();
        if (!w) w = o->addComponent<Walker>();
        if (w->speed <= 0) w->speed = random_.range(crowd.minSpeed, crowd.maxSpeed);
        o->setActive(false);  // until it has its place
        entries_.push_back({Ref<Walker>(w), -1});
    }
}

// A place for a new walker: on a path off the crossings, out of the camera's sight, away
// from the bus and from the others.
bool WalkerSystem::spawn(Walker& w) {
    float total = 0;
    for (const WalkGraph::Edge& e : graph_.edges) total += e.crossing < 0 ? e.length : 0;
    if (total <= 0) return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        float pick = random_.range(0.0f, total);
        int edge = -1;
        for (std::size_t i = 0; i < graph_.edges.size() && edge < 0; ++i) {
            const WalkGraph::Edge& e = graph_.edges[i];
            if (e.crossing >= 0) continue;
            if (pick <= e.length) edge = int(i);
            pick -= e.length;
        }
        if (edge < 0) continue;
        const WalkGraph::Edge& e = graph_.edges[edge];
        w.edge_ = edge;
        w.from_ = random_.range(0, 2) == 0 ? e.a : e.b;
        w.along_ = random_.range(0.0f, e.length);
        const Vec3 p = pathPoint(w, w.along_);
        if (!graph_.onWalkway(p, 0) || inView(p)) continue;
        if (bus_.present() && bus_.distanceAt(p, 0) < spawnClearance) continue;
        if (!roomAt(w, p, kSpawnRoom)) continue;
        w.pos_ = p;
        w.placed_ = true;
        w.spawnedAt_ = world().time().time;
        w.gameObject().setActive(true);
        pose(w, graph_.nodes[graph_.otherEnd(edge, w.from_)].p - graph_.nodes[w.from_].p);
        ++spawned_;
        return true;
    }
    return false;
}

// A figure placed in the scene: at the nearest point of the paths, off the crossings, walking
// the way it faces.
void WalkerSystem::join(Walker& w) {
    const Vec3 here = flat(w.gameObject().position());
    float best = 1e9f;
    for (std::size_t i = 0; i < graph_.edges.size(); ++i) {
        const WalkGraph::Edge& e = graph_.edges[i];
        if (e.crossing >= 0 || e.length <= 0) continue;
        const Vec3 a = flat(graph_.nodes[e.a].p), b = flat(graph_.nodes[e.b].p);
        const float t = std::clamp(dot(here - a, b - a) / (e.length * e.length), 0.0f, 1.0f);
        const float d = distance(here, a + (b - a) * t);
        if (d >= best) continue;
        best = d;
        w.edge_ = int(i);
        const bool forwards = dot(flat(w.gameObject().forward()), b - a) >= 0;
        w.from_ = forwards ? e.a : e.b;
        w.along_ = (forwards ? t : 1 - t) * e.length;
    }
    if (w.edge_ < 0) return;
    if (w.speed <= 0) w.speed = random_.range(crowd.minSpeed, crowd.maxSpeed);
    w.pos_ = pathPoint(w, w.along_);
    w.placed_ = true;
    w.spawnedAt_ = world().time().time;
    pose(w, graph_.nodes[graph_.otherEnd(w.edge_, w.from_)].p - graph_.nodes[w.from_].p);
}

// ---- each physics step ---------------------------------------------------------------------

void WalkerSystem::fixedUpdate() {
    if (Physics::paused()) return;
    const double now = world().time().time;
    if (firstStep_ < 0) firstStep_ = now;
    if (!built_) buildPaths();
    bus_.update(world());
    makeFigures();
    if (now >= nextAdopt_) {
        adoptPlaced();
        nextAdopt_ = now + 1;
    }
    // New walkers wait for the bus, and the camera that comes to it, to be in their places (a
    // scene without a bus waits as long).
    if (bus_.present() && busSince_ < 0) busSince_ = now;
    const bool spawning = now - (busSince_ >= 0 ? busSince_ : firstStep_) > kSettleSeconds;
    const float dt = float(world().time().fixedDeltaTime);
    for (Entry& e : entries_) {
        Walker* w = e.walker.get();
        if (!w) {
            // A figure removed on a crossing is off it.
            if (e.crossing >= 0 && traffic()) traffic()->leaveCrossing(e.crossing);
            e.crossing = -1;
            continue;
        }
        if (!w->placed_) {
            if (spawning) spawn(*w);
            continue;
        }
        if (!w->isActiveAndEnabled()) continue;
        step(e, dt);
    }
}

void WalkerSystem::onDestroy() {
    TrafficSystem* t = traffic();
    for (Entry& e : entries_) {
        if (e.crossing >= 0 && t) t->leaveCrossing(e.crossing);
        e.crossing = -1;
    }
}

void WalkerSystem::step(Entry& e, float dt) {
    Walker& w = *e.walker;
    if (stepBack(w, dt)) return;
    walkOn(e, dt);
}

// Out of the way of a bus that would reach the walker soon: to the side the walker is on,
// staying on the pavement or the crossing.
bool WalkerSystem::stepBack(Walker& w, float dt) {
    const float margin = kRadius + kBusMargin;
    const float threat = bus_.closestApproach(w.pos_, stepBackSeconds);
    if (threat > margin) {
        if (w.doing_ == Walker::Doing::SteppingBack) w.doing_ = Walker::Doing::Walking;
        return false;
    }
    w.doing_ = Walker::Doing::SteppingBack;
    const Vec3 v = bus_.velocity();
    const Vec3 way = magnitude(v) > 0.3f ? normalized(v) : bus_.forward();
    const Vec3 left{-way.z, 0, way.x};
    const Vec3 away = left * (dot(flat(w.pos_ - bus_.center()), left) >= 0 ? 1.0f : -1.0f);
    const Vec3 tries[] = {away, normalized(away + way), normalized(away - way), way, -way};
    for (const Vec3& dir : tries) {
        const Vec3 p = w.pos_ + dir * (kStepBackSpeed * dt);
        if (bus_.closestApproach(p, stepBackSeconds) <= threat) continue;
        if (moveTo(w, p)) {
            pose(w, -dir);  // backing away, an eye on the bus
            return true;
        }
    }
    return true;  // nowhere to go: it stands still
}

void WalkerSystem::walkOn(Entry& e, float dt) {
    Walker& w = *e.walker;
    const double now = world().time().time;
    const WalkGraph::Edge* edge = &graph_.edges[w.edge_];

    // At the end of its edge: across a crossing it is off it; on along the next edge.
    if (w.along_ >= edge->length) {
        const int node = graph_.otherEnd(w.edge_, w.from_);
        if (edge->crossing >= 0 && e.crossing >= 0) {
            if (TrafficSystem* t = traffic()) t->leaveCrossing(e.crossing);
            e.crossing = w.crossing_ = -1;
        }
        if (w.next_ < 0) w.next_ = chooseNext(w, node, w.edge_);
        const WalkGraph::Edge& next = graph_.edges[w.next_];
        if (next.crossing >= 0 && !mayCross(next.crossing)) {
            // At the kerb, looking across, until the way is clear.
            if (w.waitingSince_ < 0) w.waitingSince_ = now;
            w.doing_ = Walker::Doing::Waiting;
            pose(w, graph_.nodes[graph_.otherEnd(w.next_, node)].p - graph_.nodes[node].p);
            if (now - w.waitingSince_ > crossingWait) {
                w.next_ = chooseNext(w, node, w.next_);
                w.waitingSince_ = -1;
            }
            return;
        }
        w.waitingSince_ = -1;
        if (next.crossing >= 0) {
            if (TrafficSystem* t = traffic()) t->enterCrossing(next.crossing);
            e.crossing = w.crossing_ = next.crossing;
        }
        w.edge_ = w.next_;
        w.from_ = node;
        w.along_ = 0;
        w.next_ = -1;
        edge = &graph_.edges[w.edge_];
    }

    // A step along the edge, easing from where it is to its place on the path.
    const float along = std::min(edge->length, w.along_ + w.speed * dt);
    const Vec3 target = pathPoint(w, along);
    const Vec3 delta = flat(target - w.pos_);
    const float gap = magnitude(delta);
    const Vec3 heading = gap > 1e-4f ? delta / gap : Vec3{0, 0, 0};
    auto blocked = [&] {
        w.doing_ = Walker::Doing::Blocked;
        if (w.blockedSince_ < 0) w.blockedSince_ = now;
        if (now - w.blockedSince_ > kTurnRoundAfter) turnRound(w);
    };
    if (blockedAhead(w, heading)) return blocked();
    // Never into the bus's way.
    const float margin = kRadius + kBusMargin;
    if (bus_.closestApproach(target, stepBackSeconds) <= margin) return blocked();
    const float maxStep = std::max(w.speed, 0.5f) * 1.6f * dt;
    const Vec3 p = gap > maxStep ? w.pos_ + heading * maxStep : target;
    if (!moveTo(w, p)) return blocked();
    if (gap > 1e-4f) pose(w, heading);
    w.along_ = along;
    w.doing_ = Walker::Doing::Walking;
    w.blockedSince_ = -1;
}

// The way on from a node: any edge but the one it came by, at random; back at a dead end.
int WalkerSystem::chooseNext(const Walker& w, int node, int avoid) {
    const auto& options = graph_.nodes[node].edges;
    std::vector<int> ways;
    for (int e : options)
        if (e != avoid && e != w.edge_) ways.push_back(e);
    if (ways.empty()) {
        for (int e : options)
            if (e != avoid) ways.push_back(e);
    }
    if (ways.empty()) return w.edge_;
    return ways[random_.range(0, int(ways.size()))];
}

// The walk signal is on, and no car or bus is on the crossing or coming at it.
bool WalkerSystem::mayCross(int crossing) const {
    TrafficSystem* t = traffic();
    const WalkGraph::Strip* strip = graph_.strip(crossing);
    if (!t || !strip || !t->walkSignal(crossing)) return false;
    for (const TrafficSystem::Car& c : t->cars()) {
        const TrafficCar* car = c.car.get();
        if (!c.active || !car) continue;
        const Vec3 p = car->gameObject().position();
        const float d = strip->distanceTo(p);
        if (d < car->length() / 2 + 1.5f) return false;
        const bool coming = dot(flat(car->gameObject().forward()), flat(strip->center - p)) > 0;
        if (c.speed > 0.3f && coming && d < kCarLookOut) return false;
    }
    if (bus_.present()) {
        for (float x = -strip->halfAcross; x <= strip->halfAcross + 0.01f; x += 2.5f) {
            const Vec3 p = strip->center + strip->across * x;
            if (bus_.distanceAt(p, 0) < 12) return false;
            if (bus_.closestApproach(p, kBusLookOutSeconds) < 3) return false;
        }
    }
    return true;
}

// Someone close ahead, in the walker's lane: it waits.
bool WalkerSystem::blockedAhead(const Walker& w, const Vec3& heading) const {
    if (magnitude(heading) <= 0) return false;
    for (const Entry& e : entries_) {
        const Walker* o = e.walker.get();
        if (!o || o == &w || !o->placed_) continue;
        const Vec3 d = flat(o->pos_ - w.pos_);
        const float ahead = dot(d, heading);
        if (ahead <= 0.1f || ahead > kGap + 0.4f) continue;
        if (magnitude(d - heading * ahead) < kGap + 0.05f) return true;
    }
    return false;
}

// No one nearer than `gap` to `p`, or moving there takes the walker away from whoever is.
bool WalkerSystem::roomAt(const Walker& w, const Vec3& p, float gap) const {
    for (const Entry& e : entries_) {
        const Walker* o = e.walker.get();
        if (!o || o == &w || !o->placed_) continue;
        const float now = distance(flat(o->pos_), flat(w.pos_));
        const float then = distance(flat(o->pos_), flat(p));
        if (then < gap && then <= now) return false;
    }
    return true;
}

bool WalkerSystem::moveTo(Walker& w, const Vec3& p) {
    if (!graph_.onWalkway(p, 0.05f) || !roomAt(w, p, kGap)) return false;
    w.pos_ = flat(p);
    w.pos_.y = graph_.groundAt(p);
    w.gameObject().setPosition(w.pos_);
    return true;
}

Vec3 WalkerSystem::pathPoint(const Walker& w, float along) const {
    const int to = graph_.otherEnd(w.edge_, w.from_);
    const Vec3 dir = normalized(flat(graph_.nodes[to].p - graph_.nodes[w.from_].p));
    Vec3 p = graph_.pointOn(w.edge_, w.from_, along) + rightOf(dir) * w.side_;
    p.y = 0;
    return p;
}

void WalkerSystem::pose(Walker& w, const Vec3& facing) {
    GameObject& o = w.gameObject();
    o.setPosition(w.pos_.y != 0 ? w.pos_ : Vec3{w.pos_.x, graph_.groundAt(w.pos_), w.pos_.z});
    const Vec3 f = flat(facing);
    if (magnitude(f) > 1e-4f) o.lookAt(o.position() + f);
}

void WalkerSystem::turnRound(Walker& w) {
    const WalkGraph::Edge& e = graph_.edges[w.edge_];
    w.from_ = graph_.otherEnd(w.edge_, w.from_);
    w.along_ = std::max(0.0f, e.length - w.along_);
    w.next_ = -1;
    w.blockedSince_ = -1;
}

}  // namespace bd
