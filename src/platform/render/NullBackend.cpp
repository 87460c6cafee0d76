/*
 * A backend that discards each frame it is given and reports no pixels; RenderWorld starts with it
 * and returns to it when handed null.
 */
#include "platform/render/FramePlan.h"
#include "platform/render/RenderBackend.h"

namespace bd {

namespace {
class NullBackend : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void execute(const FramePlan&) override {}
    bool readScreen(Image&) override { return false; }
};
}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace bd
