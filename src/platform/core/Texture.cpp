/*
 * Makes textures from pixels or as render targets, and rescales the latter. Each scale is taken
 * from the full size, so repeated calls do not add up.
 */
#include "platform/core/Texture.h"

#include <algorithm>
#include <cmath>

namespace bd {

std::shared_ptr<Texture> Texture::fromImage(Image image) {
    auto t = std::make_shared<Texture>();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    return t;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->fullWidth_ = width;
    t->fullHeight_ = height;
    t->renderTarget_ = true;
    return t;
}

bool Texture::setTargetScale(float scale) {
    if (!renderTarget_ || fullWidth_ <= 0 || fullHeight_ <= 0) return false;
    scale = std::clamp(scale, 0.1f, 1.0f);
    // A 400 by 100 target at 0.1 comes to 40 by 10, lifted to 40 by 16. The full size still caps
    // targets made smaller than 16.
    int w = std::max(16, static_cast<int>(std::lround(fullWidth_ * scale)));
    int h = std::max(16, static_cast<int>(std::lround(fullHeight_ * scale)));
    w = std::min(w, fullWidth_);
    h = std::min(h, fullHeight_);
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    markChanged();
    return true;
}

}  // namespace bd
