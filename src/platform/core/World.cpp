/*
 * Owns the objects of a game and drives them frame by frame. Objects made in a build scope are
 * awoken and enabled when it ends; enabling queues a first start, and only a started component
 * gets its per-frame hooks. runFrame moves the clock, then goes through fixed steps, starts,
 * updates, routines and delayed calls, late updates and destruction, in that order. Much of this
 * calls component code that can change the very lists being walked, hence the Refs, index loops,
 * swapped-out queues and marks that are swept later.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace bd {

namespace {
World* gCurrent = nullptr;
constexpr int kMaxCascade = 64;  // bound on start and destroy cascades in one frame
}  // namespace

// Worlds stack up: a new one becomes current and remembers the one before, which the destructor
// brings back if this world is still the current one.
World::World() : previous_(gCurrent) {
    gCurrent = this;
}

World::~World() {
    // Objects go first, while the services are still there to be told that the scene was cleared.
    // The services then go from last to first, so earlier entries outlast later ones.
    clear();
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->second.reset();
    services_.clear();
    serviceOrder_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

World& World::current() {
    if (!gCurrent) {
        // A process that never made a world gets one, so static helpers always have a target.
        static World fallback;
        return fallback;
    }
    return *gCurrent;
}

World* World::currentOrNull() {
    return gCurrent;
}
void World::makeCurrent() {
    gCurrent = this;
}

// ---- objects ---------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* obj = owned.get();
    owned_.push_back(std::move(owned));
    objects_.push_back(obj);
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    }
    // Inside a build scope the object only waits in building_ until endBuild makes it live.
    // Outside one it is live at once, unless the world is inert.
    if (buildDepth_ > 0) {
        building_.push_back(obj);
    } else {
        obj->live_ = !inert_;
    }
    return obj;
}

void World::beginBuild() {
    ++buildDepth_;
}

void World::endBuild() {
    if (buildDepth_ == 0) return;
    // Only the outermost end does the work. With one instantiate nested in another the depth goes
    // 2, 1, 0, and the objects of both are awoken together at 0.
    if (--buildDepth_ > 0) return;
    // Taken out before any component code runs, since an awake may open a build scope of its own
    // and fill building_ again.
    std::vector<GameObject*> built = std::move(building_);
    building_.clear();
    if (inert_) return;
    std::vector<Ref<GameObject>> awake;
    for (GameObject* o : built) {
        o->live_ = true;
        if (!o->destroyed_ && o->activeInHierarchy()) awake.emplace_back(o);
    }
    // Every new component is awoken before any is enabled, so an onEnable can rely on the
    // awake of its neighbours (single instances registering themselves, for one).
    for (const Ref<GameObject>& r : awake) {
        GameObject* o = r.get();
        // Asked again because an awake earlier in this loop may have destroyed or deactivated this
        // object.
        if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
        // Walked by index with the size read anew, as an awake may add components to its own
        // object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            awakeComponent(*o->components_[i]);
        }
    }
    for (const Ref<GameObject>& r : awake) {
        GameObject* o = r.get();
        if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            enableComponent(*o->components_[i]);
        }
    }
}

GameObject* World::instantiate(const Template& t, GameObject* parent) {
    if (!t.source()) {
        Log::error("instantiate: the template is empty");
        return nullptr;
    }
    beginBuild();
    GameObject* root = t.source()->build(*this, parent);
    endBuild();
    return root;
}

GameObject* World::instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    if (!t.source()) {
        Log::error("instantiate: the template is empty");
        return nullptr;
    }
    beginBuild();
    GameObject* root = t.source()->build(*this, parent);
    // Placed before endBuild, so that awake and onEnable already see the final position.
    if (root) root->setPositionAndRotation(position, rotation);
    endBuild();
    return root;
}

void World::destroy(GameObject* obj, double delaySeconds) {
    if (!obj || obj->destroyed_) return;
    // A delay counts in game time: 2 seconds asked for at time 10 fall due at 12. Until then the
    // object is not marked as destroyed, so an immediate destroy still works on it.
    if (delaySeconds > 0) {
        timedDestroys_.push_back({Ref<GameObject>(obj), time_.time + delaySeconds});
        return;
    }
    // The whole tree is marked at once, which hides it from the tag and root lookups, but it is
    // taken apart only when the queue is processed.
    obj->forEachInTree([](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.components_) c->destroyed_ = true;
    });
    destroyQueue_.emplace_back(obj);
}

void World::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void World::destroyNow(GameObject& root) {
    // Works through the tree in passes. Every component is disabled and loses its routines and
    // delayed calls before the first onDestroy runs, so no onDestroy meets a neighbour in the tree
    // that is still enabled.
    std::vector<GameObject*> tree;
    root.forEachInTree([&](GameObject& o) {
        o.destroyed_ = true;
        tree.push_back(&o);
    });
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            disableComponent(*c);
            stopRoutinesOf(*c);
            cancelInvoke(*c, {});
        }
    }
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) c.onDestroy();
        }
    }
    // Only the root is unlinked, as its parent may live on. Links inside the tree stay, since
    // those objects are freed together.
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    }
    // The objects leave the lists now and are freed once the whole destruction pass is over,
    // so code running in this pass never meets freed memory.
    for (GameObject* o : tree) {
        if (!o->dead_) ++deadCount_;
        o->dead_ = true;
    }
}

// Follows the same order as destroyNow for a single component. The erase frees it, so the
// reference must not be used after this call.
void World::destroyComponentNow(Component& c) {
    disableComponent(c);
    stopRoutinesOf(c);
    cancelInvoke(c, {});
    if (c.awoken_) c.onDestroy();
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::processDestroyQueue() {
    for (auto& t : timedDestroys_) {
        if (t.due <= time_.time) {
            if (GameObject* o = t.target.get()) destroy(o);
            // An emptied Ref is what marks the entry for the erase below.
            t.target.reset();
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });

    // Code run by a teardown may destroy more, so the queues are taken out and worked through
    // again until both are empty. After 64 rounds the remainder waits for the next frame's pass.
    for (int round = 0; round < kMaxCascade; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const Ref<Component>& r : comps) {
            if (Component* c = r.get()) destroyComponentNow(*c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<GameObject>& r : objs) {
            GameObject* o = r.get();
            // An object may already have gone down with a tree handled earlier in the batch; dead_
            // keeps it from a second teardown.
            if (o && !o->dead_) destroyNow(*o);
        }
    }
    freeGraveyard();
}

void World::freeGraveyard() {
    if (deadCount_ == 0) return;
    deadCount_ = 0;
    // This list must be swept before owned_: its test reads dead_ through raw pointers, which
    // would dangle once the owners are gone.
    std::erase_if(objects_, [](GameObject* o) { return o->dead_; });
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& p) { return p->dead_; });
    // An entry that is still running stays, because runEntry writes to it after the coroutine
    // returns.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->top && !e->running; });
}

// Tears the scene down from its roots. It repeats because an onDestroy may create objects, which
// the next round finds in objects_; 64 rounds bound this.
void World::clear() {
    for (int round = 0; round < kMaxCascade && !objects_.empty(); ++round) {
        std::vector<GameObject*> rootsNow;
        for (GameObject* o : objects_) {
            if (!o->parent_) rootsNow.push_back(o);
        }
        std::vector<Ref<GameObject>> refs(rootsNow.begin(), rootsNow.end());
        for (const Ref<GameObject>& r : refs) {
            GameObject* o = r.get();
            if (o && !o->dead_) destroyNow(*o);
        }
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        freeGraveyard();
    }
    timedDestroys_.clear();
    startQueue_.clear();
    building_.clear();
    buildDepth_ = 0;
    for (auto& e : routines_) releaseRoutine(*e);
    // A routine that calls clear itself is still running here. Its entry stays, marked as stopped,
    // and runEntry releases the frame once control comes back.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->running; });
    invocations_.clear();
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onSceneCleared(*this);
}

// ---- lifecycle -------------------------------------------------------------------------

void World::awakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an awake that leads back here does not run a second time.
    c.awoken_ = true;
    c.awake();
}

// Brings a component to life if nothing holds it back. The first time, it is queued for runStarts
// and gets no hooks until start has been called; when enabled again after that, it rejoins the
// hook lists at once.
void World::enableComponent(Component& c) {
    if (c.live_ || c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy()) return;
    awakeComponent(c);
    // The awake just made may have destroyed the component.
    if (c.destroyed_) return;
    c.live_ = true;
    if (c.started_) {
        addHooks(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.onEnable();
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before onDisable runs, so a call that leads back here ends at the check above.
    c.live_ = false;
    removeHooks(c);
    c.onDisable();
}

void World::onParentChanged(GameObject& obj) {
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->onParentChanged(*this, obj);
}

void World::onActivationChanged(GameObject& obj, bool nowActive) {
    // The part of the tree whose state follows obj: children that are active themselves.
    std::vector<Ref<GameObject>> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.emplace_back(&o);
        for (GameObject* c : o.children_) {
            // A child switched off by itself stays off whatever its parent does, so its whole
            // branch is left out.
            if (c->activeSelf_ && !c->destroyed_) collect(*c);
        }
    };
    collect(obj);
    if (nowActive) {
        for (const Ref<GameObject>& r : tree) {
            GameObject* o = r.get();
            // Objects still inside a build scope are not live yet; endBuild will awaken and enable
            // them.
            if (!o || !o->live_ || !o->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                awakeComponent(*o->components_[i]);
            }
        }
        for (const Ref<GameObject>& r : tree) {
            GameObject* o = r.get();
            if (!o || !o->live_ || !o->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                enableComponent(*o->components_[i]);
            }
        }
    } else {
        for (const Ref<GameObject>& r : tree) {
            GameObject* o = r.get();
            if (!o) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                disableComponent(c);
                // Called for every component here, since disableComponent does nothing for one
                // that is not live, and such a component may still have routines.
                stopRoutinesOf(c);
            }
        }
    }
}

// Joins the three hook lists, where 0 is fixedUpdate, 1 is update and 2 is lateUpdate. A set bit
// in unusedHooks skips its list: a value of 5 has bits 0 and 2 set, so only update is joined.
// hookSlot_ keeps the index in each list, negative when absent, so removal needs no search and
// joining twice has no effect.
void World::addHooks(Component& c) {
    if (!c.live_ || !c.started_) return;
    for (int i = 0; i < 3; ++i) {
        if ((c.type_->unusedHooks & (1u << i)) || c.hookSlot_[i] >= 0) continue;
        hooks_[i].items.push_back(&c);
        c.hookSlot_[i] = static_cast<int>(hooks_[i].items.size()) - 1;
    }
}

void World::removeHooks(Component& c) {
    for (int i = 0; i < 3; ++i) dropHook(c, i);
}

void World::dropHook(Component& c, int i) {
    int slot = c.hookSlot_[i];
    if (slot < 0) return;
    HookList& list = hooks_[i];
    c.hookSlot_[i] = -1;
    // While a pass runs, the slot is only blanked, as moving items would make dispatch skip or
    // repeat some.
    if (list.iterating > 0) {
        list.items[slot] = nullptr;
        list.holes = true;
        return;
    }
    // Outside a pass the last item fills the gap. Removing B from A, B, C, D leaves A, D, C, and
    // D's slot becomes 1, so the order of a list is not kept.
    Component* last = list.items.back();
    list.items[slot] = last;
    list.items.pop_back();
    // When c was itself the last item, its slot must stay at -1.
    if (last != &c) last->hookSlot_[i] = slot;
}

// Closes the gaps in place and keeps the order. Each component left gets its new index, which
// dropHook relies on to find it.
void World::compact(HookList& list, int i) {
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->hookSlot_[i] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

void World::dispatch(int i) {
    HookList& list = hooks_[i];
    ++list.iterating;
    const std::size_t n = list.items.size();  // what joins during the pass waits for the next
    for (std::size_t k = 0; k < n; ++k) {
        // Read by index each time, as a hook that adds components may move the vector's storage. A
        // null is a component removed during a pass.
        Component* c = list.items[k];
        if (!c) continue;
        switch (i) {
            case 0:
                c->fixedUpdate();
                break;
            case 1:
                c->update();
                break;
            default:
                c->lateUpdate();
                break;
        }
    }
    // Only the outermost pass may compact, because an outer one still counts on its indices.
    if (--list.iterating == 0 && list.holes) compact(list, i);
}

void World::runStarts() {
    // A start may enable further components; they are started in a later round of the same call.
    // What remains after 64 rounds is left for the next call.
    for (int round = 0; round < kMaxCascade && !startQueue_.empty(); ++round) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the checks, so a component skipped here because it is disabled can be
            // queued again when next enabled.
            c->startQueued_ = false;
            if (!c->live_ || c->started_ || c->destroyed_) continue;
            c->started_ = true;
            c->start();
            // Does nothing if start has disabled the component, and adds nothing twice if start
            // switched it off and on again.
            addHooks(*c);
        }
    }
}

// ---- the frame -------------------------------------------------------------------------

void World::runFrame(double realElapsed) {
    clock_.fixedStep = time_.fixedDeltaTime;
    FrameClock::Tick tick = clock_.advance(realElapsed, time_.timeScale);
    time_.frameCount++;
    // Held between 0 and maxDeltaTime, so a long stall does not show up as one huge step.
    time_.unscaledDeltaTime = std::min(std::max(realElapsed, 0.0), clock_.maxDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.deltaTime = tick.deltaTime;
    time_.time += tick.deltaTime;

    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beginFrame(*this);

    // A frame may hold no fixed step or several. With a step of 0.02, three of them move fixedTime
    // on by 0.06. inFixedStep is up only inside the loop, so that Time gives the frame's values
    // again from update on.
    for (int step = 0; step < tick.fixedSteps; ++step) {
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Lets components enabled since the last pass start in time to join this step.
        runStarts();
        dispatch(0);
        for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
            serviceOrder_[i]->fixedStep(*this, time_.fixedDeltaTime);
        }
        time_.inFixedStep = false;
    }

    runStarts();
    dispatch(1);
    runRoutinesAndInvokes();
    dispatch(2);
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterLateUpdate(*this);
    // Runs after the last hooks, so what update destroys is taken apart only when the late updates
    // are over.
    processDestroyQueue();
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->endFrame(*this);
}

// ---- routines and delayed calls --------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    if (owner.destroyed_ || !owner.object_->activeInHierarchy()) {
        Log::warning(Log::cat("a routine of \"", owner.object_->path(),
                              "\" was not started: the object is inactive"));
        return {};
    }
    // Takes the frame out of the Routine, whose destructor would otherwise destroy it on return.
    // From here on releaseRoutine is what frees it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->ownerPtr = &owner;
    entry->top = h;
    entry->state.leaf = h;
    // Must be set before the first resume, because the waits record their times through it.
    h.promise().state = &entry->state;
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    RoutineHandle handle{e.id};
    // Runs up to the first wait before returning, so a routine that never waits is already over
    // when the caller gets its handle. The reference stays good even if this call starts others,
    // since the vector holds pointers to the entries.
    runEntry(e);
    return handle;
}

// Resumes the innermost routine until its next wait or its end. The running flag keeps
// releaseRoutine from destroying a frame whose code is still on the stack, and the outer routine
// is put back because one routine may start another.
void World::runEntry(RoutineEntry& e) {
    e.running = true;
    RoutineEntry* outer = runningRoutine_;
    runningRoutine_ = &e;
    // The condition of the wait just ended is dropped, or it would also hold up a later timed
    // wait.
    e.state.until = {};
    e.state.leaf.resume();
    runningRoutine_ = outer;
    e.running = false;
    if (e.state.done || e.stopped) releaseRoutine(e);
}

void World::releaseRoutine(RoutineEntry& e) {
    e.stopped = true;
    if (e.running) return;  // it stops itself: freed once it returns
    if (e.top) {
        Routine::Handle top = e.top;
        // Emptied before the destroy, as destructors of the routine's locals may lead back here.
        // Nested routines held in the frame are freed by those destructors too.
        e.top = {};
        top.destroy();
    }
}

void World::stopRoutine(RoutineHandle h) {
    if (!h) return;
    for (auto& e : routines_) {
        if (e->id == h.id) {
            releaseRoutine(*e);
            return;
        }
    }
}

void World::stopRoutinesOf(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.ownerPtr == &owner && e.top) releaseRoutine(e);
    }
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    for (const auto& e : routines_) n += (e->top && !e->stopped) ? 1 : 0;
    return n;
}

void World::invoke(Component& owner, std::string_view op, double delay) {
    if (owner.destroyed_) return;
    // The operation is looked up now, so a wrong name is reported at the request and not when the
    // call falls due.
    const OpInfo* info = owner.type_ ? owner.type_->findOp(op) : nullptr;
    if (!info || info->arg != ArgKind::None) {
        Log::error(Log::cat("delayed call: \"", owner.type_ ? owner.type_->name : "?",
                            "\" has no operation \"", op, "\" without arguments"));
        return;
    }
    invocations_.push_back({Ref<Component>(&owner), &owner, std::string(op),
                            time_.time + std::max(0.0, delay), invokeOrder_++, false});
}

// Only marks the entries, with an empty op matching all of the owner's; runRoutinesAndInvokes
// erases them later.
void World::cancelInvoke(const Component& owner, std::string_view op) {
    for (Invocation& inv : invocations_) {
        if (inv.ownerPtr == &owner && (op.empty() || inv.op == op)) inv.cancelled = true;
    }
}

bool World::isInvoking(const Component& owner, std::string_view op) const {
    for (const Invocation& inv : invocations_) {
        if (!inv.cancelled && inv.ownerPtr == &owner && (op.empty() || inv.op == op) && inv.owner) {
            return true;
        }
    }
    return false;
}

void World::runRoutinesAndInvokes() {
    // The margin makes up for rounding: ten frames of 0.1 add up to slightly less than 1, yet a
    // wait until 1 should end on the tenth.
    const double now = time_.time + 1e-9;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.top || e.running || e.stopped) continue;
        if (!e.owner) {
            releaseRoutine(e);
            continue;
        }
        // Both limits must be met, so a zero wait asked for in frame 7 still resumes no earlier
        // than frame 8. A condition is asked only after that.
        if (time_.frameCount < e.state.resumeFrame || now < e.state.resumeAt) continue;
        if (e.state.until && !e.state.until()) continue;
        runEntry(e);
    }
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->top && !e->running; });

    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invocations_.size(); ++i) {
        if (!invocations_[i].cancelled && invocations_[i].due <= now) due.push_back(i);
    }
    // Earlier due times go first, and equal ones in the order they were requested: due 1.5 with
    // order 7 comes before due 2 with order 3.
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const Invocation& x = invocations_[a];
        const Invocation& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    // Copy out first: a call may add or cancel delayed calls.
    std::vector<std::pair<Ref<Component>, std::string>> calls;
    for (std::size_t i : due) {
        invocations_[i].cancelled = true;
        calls.emplace_back(invocations_[i].owner, invocations_[i].op);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled || !inv.owner; });
    for (auto& [owner, op] : calls) {
        // An earlier call in this batch may have led to the owner's end, so the Ref is asked
        // again.
        if (Component* c = owner.get()) c->call(op);
    }
}

// ---- lookup ----------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
    bool rootOnly = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rootOnly) nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* o : objects_) {
        if (o->destroyed_ || o->name != first) continue;
        if (rootOnly && o->parent_) continue;
        if (!o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return o;
        GameObject* hit = o->find(nameOrPath.substr(slash + 1));
        if (hit && hit->activeInHierarchy()) return hit;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    // createObject appends and freeGraveyard keeps the order, so among several matches the oldest
    // object wins.
    for (GameObject* o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    }
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_) {
        // Inactive roots are included here, unlike in the lookups by name and tag.
        if (!o->destroyed_ && !o->parent_) out.push_back(o);
    }
    return out;
}

}  // namespace bd
