/*
 * Fills the component registry with the UI classes, each under a string equal to its class name
 * except UiImage, which goes in as "Image"; the strings are what scene data must spell, whatever
 * the classes are called.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiImage.h"

namespace bd {

void registerUiTypes() {
    Registry::add<Canvas>("Canvas");
    Registry::add<RectTransform>("RectTransform");
    Registry::add<Text>("Text");
    Registry::add<UiImage>("Image");
    Registry::add<RawImage>("RawImage");
    Registry::add<Mask>("Mask");
    Registry::add<Button>("Button");
    Registry::add<Slider>("Slider");
    Registry::add<Toggle>("Toggle");
    Registry::add<ToggleGroup>("ToggleGroup");
}

}  // namespace bd
