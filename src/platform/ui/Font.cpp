/*
 * Loads TrueType files through stb_truetype and packs glyph bitmaps into an atlas, row by row, as
 * they are first asked for. A call to glyph() looks in the cache, then rasterises, and on a full
 * atlas wipes everything and tries once more. The cache, the shelf position and the atlas pixels
 * describe the same state, so they have to be reset together.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "stb_truetype.h"

namespace bd {

struct Font::Impl {
    stbtt_fontinfo info;
};

namespace {
std::string& fontDirectory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}
int clampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, Font::kMaxPixelSize);
}
}  // namespace

// Defined here because the unique_ptr needs the complete Impl type to destroy it, and the header
// only declares it.
Font::~Font() = default;

void Font::setDirectory(std::string dir) {
    fontDirectory() = std::move(dir);
}
const std::string& Font::directory() {
    return fontDirectory();
}

std::shared_ptr<Font> Font::get(bool bold) {
    static std::shared_ptr<Font> fonts[2];
    static std::string triedPath[2];
    int i = bold ? 1 : 0;
    std::string path = directory() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    // The path is remembered before loading, so a failed load returns null from then on without
    // reading or logging again. Setting another directory changes the path and triggers a new
    // load.
    if (triedPath[i] == path) return fonts[i];
    triedPath[i] = path;
    fonts[i] = load(path);
    if (!fonts[i]) Log::error(Log::cat("UI: cannot read the font ", path, "; texts stay blank"));
    return fonts[i];
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::shared_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must stay
    // unchanged for as long as impl_ is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->impl_ = std::make_unique<Impl>();
    const unsigned char* bytes = font->data_.data();
    // A file of 12 bytes or fewer gets -1 without stb looking at it, and so fails the check below
    // like any other file that is not a font.
    int offset = font->data_.size() > 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, bytes, offset)) return nullptr;
    font->texture_ = Texture::fromImage(Image(kAtlasSize, kAtlasSize));
    font->resetAtlas();
    return font;
}

void Font::resetAtlas() {
    Image& img = texture_->image();
    std::fill(img.rgba.begin(), img.rgba.end(), 0);
    // Glyph pixels are white with coverage in alpha, so text takes its colour from the quad.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    // A kept entry would hold texture coordinates for pixels that are now blank or soon reused by
    // another glyph.
    cache_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    texture_->markChanged();
}

Font::Metrics Font::metrics(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    float s = stbtt_ScaleForPixelHeight(&impl_->info, float(clampSize(pixelSize)));
    return {ascent * s, descent * s, gap * s};
}

float Font::kerning(std::uint32_t a, std::uint32_t b, int pixelSize) const {
    float s = stbtt_ScaleForPixelHeight(&impl_->info, float(clampSize(pixelSize)));
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b)) * s;
}

Font::Glyph Font::glyph(std::uint32_t codepoint, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    // The clamped size is at most 256, so it fits in the low 16 bits and keys cannot collide:
    // codepoint 65 at size 32 gives 65 * 65536 + 32 = 4259872.
    std::uint64_t key = (std::uint64_t(codepoint) << 16) | std::uint64_t(pixelSize);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph g;
    if (!rasterise(codepoint, pixelSize, g)) {
        // The atlas is full: start it again with only what is needed from now on.
        resetAtlas();
        // If even the empty atlas cannot hold the glyph, g still has its advance but hasBitmap
        // stays false, and it is cached that way.
        rasterise(codepoint, pixelSize, g);
    }
    cache_[key] = g;
    return g;
}

bool Font::rasterise(std::uint32_t codepoint, int pixelSize, Glyph& out) {
    const stbtt_fontinfo* info = &impl_->info;
    int index = stbtt_FindGlyphIndex(info, int(codepoint));
    // Index 0 is the font's missing glyph, so an unknown character is shown as a question mark.
    if (index == 0 && codepoint != '?') index = stbtt_FindGlyphIndex(info, '?');
    float s = stbtt_ScaleForPixelHeight(info, float(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    out.advance = advance * s;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;  // a space
    const int pad = 1;
    // Glyphs fill a shelf from left to right. With shelfX_ at 1000, a glyph 30 wide needs 1031
    // pixels, so it starts a new shelf; if the old one was 20 high, shelfY_ grows by 21.
    if (shelfX_ + w + pad > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + pad;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + pad > kAtlasSize || w + pad > kAtlasSize) return false;
    std::vector<unsigned char> bitmap(std::size_t(w) * h);
    stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, s, s, index);
    Image& img = texture_->image();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixel(shelfX_ + x, shelfY_ + y)[3] = bitmap[y * w + x];
    texture_->markChanged();
    out.hasBitmap = true;
    // stb's box is y down from the baseline; ours is y up.
    out.min = {float(x0), float(-y1)};
    // The flip swaps the ends: a box from y0 = -10 to y1 = 2 gets min.y = -2 and max.y = 10.
    out.max = {float(x1), float(-y0)};
    out.uvMin = {float(shelfX_) / kAtlasSize, float(shelfY_) / kAtlasSize};
    out.uvMax = {float(shelfX_ + w) / kAtlasSize, float(shelfY_ + h) / kAtlasSize};
    shelfX_ += w + pad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

}  // namespace bd
