#pragma once
// Pixels the game shows: a picture made by code (a font atlas, an icon sprite sheet) or the
// target a camera draws into (the dashboard map, the rear mirror). Shared by materials, UI
// images and cameras; the renderer keeps the GPU copy and refreshes it when `version` changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace bd {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* pixel(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

class Texture {
public:
    static std::shared_ptr<Texture> fromImage(Image image);
    static std::shared_ptr<Texture> renderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }
    // A render target drawn at a share of the size it was made with (a lower quality draws
    // the mirror with fewer pixels; whatever shows the texture scales it). True when the
    // size changed, so the old picture is gone.
    bool setTargetScale(float scale);
    // CPU pixels; for a render target, what was last read back (empty when never drawn).
    Image& image() { return image_; }
    const Image& image() const { return image_; }
    std::uint32_t version() const { return version_; }
    void markChanged() { ++version_; }
    bool smooth = true;   // linear filtering
    bool repeat = false;  // past its edges the picture starts again (a counter's digit drum)

private:
    Image image_;
    int width_ = 0;
    int height_ = 0;
    int fullWidth_ = 0;  // a render target's size when made
    int fullHeight_ = 0;
    bool renderTarget_ = false;
    std::uint32_t version_ = 1;
};

}  // namespace bd
