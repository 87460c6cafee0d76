#pragma once
// A label: a UTF-8 string in DejaVu Sans (regular or bold), laid out in the node's rectangle
// with wrapping and alignment. With best fit on, the largest size between minSize and maxSize
// that fits the rectangle is used.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEnums.h"

namespace bd {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    void setText(const std::string& value) { text = value; }
    // The layout as drawn at this frame's size; `fontSizeUsed` tells the size best fit chose.
    TextLayout layoutFor(const UiLayout& layout, int* fontSizeUsed = nullptr) const;

    void populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) override;

    static void describe(Describe<Text>& d);
};

}  // namespace bd
