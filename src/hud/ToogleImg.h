#pragma once
// Switches an image's sprite among a list, and switches the image, a mask or the mask's own
// graphic on and off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

namespace bd {

class ToogleImg : public Component {
public:
    bool isActive = true;
    Ref<UiImage> image;
    int indexSprite = 0;
    std::vector<Sprite> sprites;
    Ref<Mask> mask;

    void setSprite(int index);  // -1 stands for the current indexSprite
    void setSprite() { setSprite(-1); }
    void setSprite(const Sprite& customSprite);
    void setSpriteNext();
    void setSpriteBack();
    void toogleImg();
    void enableImg();
    void disableImg();
    void setImg(bool setTo);
    void toogleMask();
    void enableMask();
    void disableMask();
    void toogleMaskGraph();
    void enableMaskGraph();
    void disableMaskGraph();

    static void describe(Describe<ToogleImg>& d);
};

}  // namespace bd
