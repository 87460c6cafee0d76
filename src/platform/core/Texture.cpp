#include "platform/core/Texture.h"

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
    t->renderTarget_ = true;
    return t;
}

}  // namespace bd
