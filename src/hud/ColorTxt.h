#pragma once
// Switches a text between a list of colours.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

class ColorTxt : public Component {
public:
    bool isActive = true;
    Ref<Text> txt;  // own text when unset
    bool updateOnEnable = false;
    bool updateIndexZero = false;  // store the designed colour as colour 0 when initialised
    int indexColor = 0;
    std::vector<Color> colors{Color::rgb(1, 1, 1), Color::rgb(1, 1, 1)};

    void setColor(int index);
    void toogleColor();

    static void describe(Describe<ColorTxt>& d);

protected:
    void awake() override;
    void onEnable() override;
};

}  // namespace bd
