/*
 * Lets scene data choose whether the mask's own graphic is drawn.
 */
#include "platform/ui/Mask.h"

namespace bd {

void Mask::describe(Describe<Mask>& d) {
    d.field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace bd
