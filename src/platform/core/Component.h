#pragma once
// The base of every behaviour. The world calls a component when it is created (awake), each
// time it becomes enabled and active (onEnable), once before its first frame or physics step
// (start), every physics step (fixedUpdate), every frame (update), after the frame's other
// updates (lateUpdate), when it stops being enabled and active (onDisable) and when it is
// destroyed (onDestroy). A component pays only for the per-step and per-frame hooks it defines.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace bd {

class GameObject;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    // Placement shortcuts on the owning object.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 forward() const;

    template <class T>
    T* getComponent() const;

    // Timed routines, owned by this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls of this component's own named operations, in game time. They fire while
    // the component exists, whatever its object's state; cancel them by name.
    void invoke(std::string_view op, double delaySeconds);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;

    // Calls a named operation of this component; false when it has none or the argument does
    // not fit.
    bool call(std::string_view op, const MessageArg& arg = {});

    // Contacts, delivered after each physics step.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate();
    virtual void update();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;

    const TypeInfo* type_ = nullptr;
    GameObject* object_ = nullptr;
    bool enabled_ = true;  // own flag
    bool awoken_ = false;
    bool live_ = false;  // onEnable called and onDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int hookSlot_[3] = {-1, -1, -1};
};

}  // namespace bd

#include "platform/core/GameObject.h"
