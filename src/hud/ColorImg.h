#pragma once
// Switches an image (or a raw image) between a list of colours; the dashboard lights its
// backlit images this way when the headlights come on (colour 1) and go off (colour 0).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiImage.h"

namespace bd {

class ColorImg : public Component {
public:
    bool isActive = true;
    Ref<UiImage> image;      // own image when unset
    Ref<RawImage> rawImage;  // own raw image, only when there is no image
    bool updateOnEnable = false;
    bool updateIndexZero = false;  // store the designed colour as colour 0 when initialised
    int indexColor = 0;
    std::vector<Color> colors{Color::rgb(1, 1, 1), Color::rgb(1, 1, 1)};

    void setColor(int index);
    void toogleColor();

    static void describe(Describe<ColorImg>& d);

protected:
    void awake() override;
    void onEnable() override;
};

}  // namespace bd
