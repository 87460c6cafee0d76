#pragma once
// A TrueType font (DejaVu Sans by default) whose glyphs are rasterised on demand, per pixel
// size, into one shared atlas texture. Metrics are in pixels at the requested size, y up from
// the baseline.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace bd {

class Font {
public:
    struct Glyph {
        float advance = 0;
        Vec2 min{0, 0};  // bitmap box relative to the pen on the baseline, y up
        Vec2 max{0, 0};
        Vec2 uvMin{0, 0};  // v = 0 at the atlas's top row
        Vec2 uvMax{0, 0};
        bool hasBitmap = false;
    };
    struct Metrics {
        float ascent = 0;
        float descent = 0;  // negative: below the baseline
        float lineGap = 0;
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

    ~Font();

    // Where the regular and bold font files are looked up (a setting; Debian's fonts by default).
    static void setDirectory(std::string dir);
    static const std::string& directory();
    // The shared regular or bold font; null (logged once) when its file cannot be read.
    static std::shared_ptr<Font> get(bool bold);
    // A font from a file; null when the file is missing or is not a font.
    static std::shared_ptr<Font> load(const std::string& path);

    Glyph glyph(std::uint32_t codepoint, int pixelSize);
    float kerning(std::uint32_t a, std::uint32_t b, int pixelSize) const;
    Metrics metrics(int pixelSize) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    Font() = default;
    bool rasterise(std::uint32_t codepoint, int pixelSize, Glyph& out);
    void resetAtlas();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    std::shared_ptr<Texture> texture_;
    std::map<std::uint64_t, Glyph> cache_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace bd
