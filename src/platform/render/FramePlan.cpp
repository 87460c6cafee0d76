/*
 * Counts the work in a frame plan by adding up its lists, without touching the GPU.
 */
#include "platform/render/FramePlan.h"

namespace bd {

int FramePlan::drawCalls() const {
    // A reused shadow map costs no draws. Three casters, views of 10 and 4 items, one of them with
    // particles, and 5 UI batches give 23.
    std::size_t n = shadow.enabled && !shadow.reuse ? shadow.casters.size() : 0;
    for (const ViewPlan& v : views) n += v.items.size() + (v.particles.empty() ? 0 : 1);
    n += uiBatches.size();
    return static_cast<int>(n);
}

int FramePlan::instances() const {
    std::size_t n = 0;
    if (shadow.enabled) {
        for (const DrawItem& d : shadow.casters) n += d.instances.size();
    }
    for (const ViewPlan& v : views) {
        for (const DrawItem& d : v.items) n += d.instances.size();
    }
    return static_cast<int>(n);
}

}  // namespace bd
