/*
 * Answers from the layout's `ParkingLot` component when its header is in the build and the object
 * carries one, and otherwise falls back to the default time or the child "SpawnPoint". A null
 * layout gives the default time and no spawn point.
 */
#include "level/LevelLayout.h"

#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#if __has_include("objectives/ParkingLot.h")
#include "objectives/ParkingLot.h"
#define BD_LAYOUT_COMPONENT 1
#endif

namespace bd::LevelLayout {

#ifdef BD_LAYOUT_COMPONENT
namespace {

// The layout's own component, found by its scene-data name so that this file needs nothing
// of the class but its fields.
ParkingLot* layoutComponent(GameObject* layout) {
    for (const auto& c : layout->components()) {
        if (!c || c->isDestroyed()) continue;
        const std::string& name = c->type().name;
        // The cast is unchecked and rests on this name match alone, so no other class may register
        // under either name.
        if (name == "ParkingLot" || name == "bd::ParkingLot")
            return static_cast<ParkingLot*>(c.get());
    }
    return nullptr;
}

// Accepts a reference to a game object or to a component, giving the component's owner for the
// latter and null for an empty reference.
template <class T>
GameObject* asObject(const Ref<T>& r) {
    if constexpr (std::is_base_of_v<GameObject, T>) {
        return r.get();
    } else {
        return r ? &r->gameObject() : nullptr;
    }
}

}  // namespace
#endif

float parkingDuration(GameObject* layout) {
    if (!layout) return kDefaultParkingDuration;
#ifdef BD_LAYOUT_COMPONENT
    if (ParkingLot* lot = layoutComponent(layout)) {
        if constexpr (requires { lot->parkingDuration; })
            return static_cast<float>(lot->parkingDuration);
    }
#endif
    return kDefaultParkingDuration;
}

GameObject* spawnPoint(GameObject* layout) {
    if (!layout) return nullptr;
#ifdef BD_LAYOUT_COMPONENT
    if (ParkingLot* lot = layoutComponent(layout)) {
        if constexpr (requires { asObject(lot->spawnPoint); }) {
            if (GameObject* sp = asObject(lot->spawnPoint)) return sp;
        }
    }
#endif
    // Also reached when the component is there but its own spawn point is empty.
    return layout->find("SpawnPoint");
}

}  // namespace bd::LevelLayout
