#pragma once
// Clips everything below it to its rectangle on screen (the rectangle's upright bounding box).
// Its own graphic, if any, is drawn unless showMaskGraphic is off.
#include "platform/core/Component.h"

namespace bd {

class Mask : public Component {
public:
    bool showMaskGraphic = true;

    static void describe(Describe<Mask>& d);
};

}  // namespace bd
