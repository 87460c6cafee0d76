#pragma once
// A coloured picture: a sprite (or plain colour) drawn whole, sliced (corners kept, middle
// stretched) or filled part-way (horizontal, vertical or radial, for gauges and timers).
// Registered for scene data as "Image" (the core's Image is the pixel buffer).
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEnums.h"

namespace bd {

class UiImage : public Graphic {
public:
    Sprite sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;

    void setSprite(const std::string& name);
    void setFillAmount(float amount) { fillAmount = clamp01(amount); }

    void populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) override;

    static void describe(Describe<UiImage>& d);

private:
    void drawSliced(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo, Vec2 hi,
                    const Color& c);
    void drawFilled(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo, Vec2 hi,
                    const Color& c);
    void drawRadial(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo, Vec2 hi,
                    const Color& c);
};

}  // namespace bd
