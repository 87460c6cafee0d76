/*
 * Connects a component to the object that owns it and the world that runs it. Placement, routines
 * and delayed calls are forwarded, while enabling and named calls are decided here first. Both
 * `object_` and `type_` are set after construction, so a constructor cannot use these methods.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bd {

Component::~Component() = default;

World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool on) {
    if (on == enabled_ || destroyed_) return;
    enabled_ = on;
    // The flag is stored even while the object is inactive or still being built; only the
    // callbacks are skipped.
    if (!object_->live_ || !object_->activeInHierarchy()) return;
    if (on) {
        world().awakeComponent(*this);
        world().enableComponent(*this);
    } else {
        world().disableComponent(*this);
    }
}

Vec3 Component::position() const {
    return object_->position();
}
Quat Component::rotation() const {
    return object_->rotation();
}
Vec3 Component::forward() const {
    return object_->forward();
}

// The default hooks only teach the world that this type does not use them; it then stops
// calling them for every component of the type.
void Component::fixedUpdate() {
    // The bit is kept in the type's shared record, hence the `const_cast`. An override must not
    // call this base version, or it marks the hook as unused for the whole type.
    const_cast<TypeInfo*>(type_)->unusedHooks |= HookFixedUpdate;
    world().dropHook(*this, 0);
}
void Component::update() {
    const_cast<TypeInfo*>(type_)->unusedHooks |= HookUpdate;
    world().dropHook(*this, 1);
}
void Component::lateUpdate() {
    const_cast<TypeInfo*>(type_)->unusedHooks |= HookLateUpdate;
    world().dropHook(*this, 2);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    world().stopRoutine(handle);
}
void Component::stopAllRoutines() {
    world().stopRoutinesOf(*this);
}

void Component::invoke(std::string_view op, double delaySeconds) {
    world().invoke(*this, op, delaySeconds);
}
void Component::cancelInvoke(std::string_view op) {
    world().cancelInvoke(*this, op);
}
void Component::cancelInvoke() {
    world().cancelInvoke(*this, {});
}
bool Component::isInvoking(std::string_view op) const {
    return world().isInvoking(*this, op);
}

bool Component::call(std::string_view op, const MessageArg& arg) {
    const OpInfo* info = type_ ? type_->findOp(op) : nullptr;
    if (!info) return false;
    // Operations work on the concrete type, whose address can differ from that of its `Component`
    // base, so the type's own conversion is applied when it has one.
    void* self = type_->fromComponent ? type_->fromComponent(this) : this;
    if (!info->call(self, arg)) {
        Log::warning(Log::cat("\"", type_->name, ".", op, "\" on \"", object_->path(),
                              "\" does not take that argument; call skipped"));
        return false;
    }
    return true;
}

}  // namespace bd
