/*
 * Keeps the slots behind all handles. acquire() reuses the most recently freed slot or appends
 * one; release() clears the target and raises the generation, so older handles stop matching
 * before the slot is reused.
 */
#include "platform/core/Ref.h"

namespace bd {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s;
    return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

HandleTable::Handle HandleTable::acquire(Object* target) {
    auto& s = slots();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].target = target;
    return {index, s[index].generation};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    // Ignores a stale or repeated release, which would otherwise list the slot as free twice.
    if (h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].target = nullptr;
    // Generations skip 0 so a default handle never matches.
    if (++s[h.index].generation == 0) s[h.index].generation = 1;
    freeList().push_back(h.index);
}

}  // namespace bd
