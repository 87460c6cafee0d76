#pragma once
// Generational handles. An object or component registers one slot when it is made; a Ref
// holds the slot and its generation and reads as empty once the target is destroyed, so a
// routine or delayed call that outlives its target skips instead of touching freed memory.
#include <cstdint>
#include <vector>

namespace bd {

class Object;

class HandleTable {
public:
    struct Handle {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
        bool operator==(const Handle&) const = default;
    };

    static Handle acquire(Object* target);
    static void release(Handle h);
    static Object* resolve(Handle h) {
        auto& s = slots();
        if (h.generation == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        Object* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

// Base of everything that can be referred to by handle: scene objects and components.
class Object {
public:
    Object() : handle_(HandleTable::acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::release(handle_); }

    HandleTable::Handle handle() const { return handle_; }

private:
    HandleTable::Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { handle_ = {}; }

private:
    HandleTable::Handle handle_;
};

}  // namespace bd
