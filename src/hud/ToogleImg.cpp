/*
 * Changes which sprite an image shows and flips the enabled state of the image and its mask. The
 * numbered sprite calls meet in setSprite(int), which keeps indexSprite as the shared position in
 * the list. The image and mask switches act at once and do nothing when isActive is off or their
 * target is unset.
 */
#include "hud/ToogleImg.h"

namespace bd {

void ToogleImg::setSprite(int index) {
    UiImage* img = image.get();
    if (!isActive || !img || index < -1) return;
    if (index == -1) {
        index = indexSprite;
    } else {
        indexSprite = index;
    }
    // indexSprite has already moved by now, so an index past the end or an empty slot leaves the
    // old picture but is remembered, and a later setSprite(-1) tries it again.
    if (index < static_cast<int>(sprites.size()) && sprites[index]) img->sprite = sprites[index];
}

void ToogleImg::setSprite(const Sprite& customSprite) {
    UiImage* img = image.get();
    // A custom sprite leaves indexSprite alone, so stepping on continues from the last numbered
    // position.
    if (isActive && img && customSprite) img->sprite = customSprite;
}

// Both move `indexSprite` even while switched off.
void ToogleImg::setSpriteNext() {
    const int n = static_cast<int>(sprites.size());
    if (n == 0) return;
    // Wraps at the end: with 3 sprites, 2 becomes (2 + 1) % 3 = 0.
    indexSprite = (indexSprite + 1) % n;
    setSprite(indexSprite);
}

void ToogleImg::setSpriteBack() {
    const int n = static_cast<int>(sprites.size());
    if (n == 0) return;
    // Wraps at the front: with 3 sprites, 0 becomes 2.
    indexSprite = indexSprite - 1 < 0 ? n - 1 : indexSprite - 1;
    setSprite(indexSprite);
}

void ToogleImg::toogleImg() {
    if (isActive && image) image->setEnabled(!image->enabled());
}

void ToogleImg::enableImg() {
    if (isActive && image) image->setEnabled(true);
}

void ToogleImg::disableImg() {
    if (isActive && image) image->setEnabled(false);
}

void ToogleImg::setImg(bool setTo) {
    if (setTo) {
        enableImg();
    } else {
        disableImg();
    }
}

void ToogleImg::toogleMask() {
    if (isActive && mask) mask->setEnabled(!mask->enabled());
}

void ToogleImg::enableMask() {
    if (isActive && mask) mask->setEnabled(true);
}

void ToogleImg::disableMask() {
    if (isActive && mask) mask->setEnabled(false);
}

void ToogleImg::toogleMaskGraph() {
    // Only the mask's own graphic flips here; the mask's enabled state is not touched.
    if (isActive && mask) mask->showMaskGraphic = !mask->showMaskGraphic;
}

void ToogleImg::enableMaskGraph() {
    if (isActive && mask) mask->showMaskGraphic = true;
}

void ToogleImg::disableMaskGraph() {
    if (isActive && mask) mask->showMaskGraphic = false;
}

void ToogleImg::describe(Describe<ToogleImg>& d) {
    using T = ToogleImg;
    d.field("isActive", &T::isActive)
        .field("image", &T::image)
        .field("indexSprite", &T::indexSprite)
        .field("sprites", &T::sprites)
        .field("mask", &T::mask)
        .op("setSprite", static_cast<void (T::*)(int)>(&T::setSprite))
        .op("setSpriteNext", &T::setSpriteNext)
        .op("setSpriteBack", &T::setSpriteBack)
        .op("toogleImg", &T::toogleImg)
        .op("enableImg", &T::enableImg)
        .op("disableImg", &T::disableImg)
        .op("setImg", &T::setImg)
        .op("toogleMask", &T::toogleMask)
        .op("enableMask", &T::enableMask)
        .op("disableMask", &T::disableMask)
        .op("toogleMaskGraph", &T::toogleMaskGraph)
        .op("enableMaskGraph", &T::enableMaskGraph)
        .op("disableMaskGraph", &T::disableMaskGraph);
}

}  // namespace bd
