#pragma once
// The world: every live scene object, the frame schedule and the clock. One world is current
// at a time (the game has one; a test makes its own).
//
// One frame: fixed steps until the clock is caught up (each: per-step hooks, then the
// services' physics step and contact delivery), then per-frame hooks, then due routines and
// delayed calls, then after-frame hooks, then the services' drawing, then end of frame:
// destruction of what was destroyed, then the services' end-of-frame work (a scene load).
// Structural changes made while a phase runs are safe: lists are never iterated while they
// change, and destruction waits for the end of the frame.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace bd {

// An engine facility that lives beside the objects (physics, drawing, input, scene loading).
// Services are made on first use by `World::service<T>()` and last as long as the world.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual int order() const { return 0; }  // lower runs first in each phase
    virtual void beginFrame(World&) {}
    virtual void fixedStep(World&, double dt) { (void)dt; }
    virtual void afterLateUpdate(World&) {}
    virtual void endFrame(World&) {}
    virtual void onSceneCleared(World&) {}
    // A live object was put under another parent (its components may now belong elsewhere).
    virtual void onParentChanged(World&, GameObject&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();
    void makeCurrent();

    // Objects.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject* obj, double delaySeconds = 0);
    void destroy(Component* c);
    GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Destroys every object now (a scene change).
    void clear();

    // While a build scope is open, new objects get no lifecycle calls; when the outermost scope
    // closes, every object built in it that is active in the hierarchy is awoken, then enabled.
    void beginBuild();
    void endBuild();
    bool building() const { return buildDepth_ > 0; }
    // An inert world builds objects but never calls their components (checking scene files).
    void setInert(bool inert) { inert_ = inert; }
    bool inert() const { return inert_; }

    // Lookup. `find` takes a name or a path ("Canvas/TopPanel") from a root, active objects
    // only; the tag and type searches can include inactive objects.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots() const;
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Time and schedule.
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    FrameClock& clock() { return clock_; }
    void runFrame(double realElapsed);
    void markSceneLoaded() { time_.sceneLoadTime = time_.time; }

    // Services.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // Routines and delayed calls (used through Component).
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle h);
    void stopRoutinesOf(const Component& owner);
    void invoke(Component& owner, std::string_view op, double delay);
    void cancelInvoke(const Component& owner, std::string_view op);  // empty: all of them
    bool isInvoking(const Component& owner, std::string_view op) const;
    std::size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        std::uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerPtr = nullptr;
        Routine::Handle top;
        RoutineState state;
        bool running = false;
        bool stopped = false;
    };
    struct Invocation {
        Ref<Component> owner;
        const Component* ownerPtr = nullptr;
        std::string op;
        double due = 0;
        std::uint64_t order = 0;
        bool cancelled = false;
    };
    struct HookList {
        std::vector<Component*> items;
        int iterating = 0;
        bool holes = false;
    };
    struct TimedDestroy {
        Ref<GameObject> target;
        double due;
    };

    // Lifecycle plumbing.
    void wake(GameObject& root);  // awake then enable what is active under root
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void awakeComponent(Component& c);
    void onActivationChanged(GameObject& obj, bool nowActive);
    void onParentChanged(GameObject& obj);
    void addHooks(Component& c);
    void removeHooks(Component& c);
    void dropHook(Component& c, int hookIndex);
    void runStarts();
    void dispatch(int hookIndex);
    void compact(HookList& list, int hookIndex);
    void runRoutinesAndInvokes();
    void destroyNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    void processDestroyQueue();
    void releaseRoutine(RoutineEntry& e);
    void runEntry(RoutineEntry& e);
    void freeGraveyard();

    std::vector<GameObject*> objects_;  // every object, in creation order
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::size_t deadCount_ = 0;  // destroyed objects waiting to be freed
    World* previous_ = nullptr;
    std::vector<GameObject*> building_;
    int buildDepth_ = 0;
    bool inert_ = false;

    HookList hooks_[3];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    RoutineEntry* runningRoutine_ = nullptr;
    std::vector<Invocation> invocations_;
    std::uint64_t invokeOrder_ = 0;

    TimeState time_;
    FrameClock clock_;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
    std::vector<WorldService*> serviceOrder_;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (GameObject* o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T& World::service() {
    if (T* s = findService<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    services_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    serviceOrder_.push_back(raw);
    std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                     [](WorldService* a, WorldService* b) { return a->order() < b->order(); });
    return *raw;
}

template <class T>
T* World::findService() const {
    for (const auto& [type, s] : services_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    }
    return nullptr;
}

}  // namespace bd
