#pragma once
// The small choices UI scene data makes by name ("alignment": "MiddleCenter"); numbers are
// accepted too.
#include "platform/core/Reflect.h"

namespace bd {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
// How a canvas fits its reference resolution to the screen: blend the width and height ratios,
// or take the smaller one, so the whole reference area fits and the screen adds room around it.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

void readValue(const Json& v, TextAnchor& out, ReadContext& ctx);
void readValue(const Json& v, ImageType& out, ReadContext& ctx);
void readValue(const Json& v, FillMethod& out, ReadContext& ctx);
void readValue(const Json& v, SliderDirection& out, ReadContext& ctx);
void readValue(const Json& v, ScreenMatchMode& out, ReadContext& ctx);

}  // namespace bd
