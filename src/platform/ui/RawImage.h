#pragma once
// A texture shown as is (a camera's render target, a generated picture), with a colour and a
// UV rectangle (x, y, width, height in 0..1, y measured from the texture's bottom) that
// scrolling widgets move.
#include <memory>

#include "platform/core/Texture.h"
#include "platform/ui/Graphic.h"

namespace bd {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // null: a plain colour
    UiRect uvRect{0, 0, 1, 1};

    void populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) override;

    static void describe(Describe<RawImage>& d);
};

// Scene data gives a UV rectangle as [x, y, width, height].
void readValue(const Json& v, UiRect& out, ReadContext& ctx);

}  // namespace bd
