#pragma once
// Soft-edged drawing into a picture for the dashboard's artwork: discs, rings, arcs, thick
// lines, filled polygons and text in the UI font. Coordinates are pixels, y down from the top
// row; colours blend over what is there.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace bd {

class GaugePainter {
public:
    GaugePainter(int width, int height, const Color& fill = {0, 0, 0, 0});

    void disc(Vec2 centre, float radius, const Color& c);
    void ring(Vec2 centre, float inner, float outer, const Color& c);
    // A ring between two directions (degrees, 0 up, counter-clockwise positive), from `from`
    // turning to `to` either way.
    void arc(Vec2 centre, float inner, float outer, float from, float to, const Color& c);
    void line(Vec2 a, Vec2 b, float width, const Color& c);
    void polygon(const std::vector<Vec2>& points, const Color& c);  // convex
    // Text centred on `centre`, `pixels` high, in DejaVu Sans (bold when asked).
    void text(const std::string& s, Vec2 centre, int pixels, const Color& c, bool bold = true);

    // The unit direction of a dial angle in picture coordinates.
    static Vec2 direction(float degrees);

    Image& image() { return image_; }
    Image take() { return std::move(image_); }

private:
    void blend(int x, int y, const Color& c, float coverage);
    Image image_;
};

}  // namespace bd
