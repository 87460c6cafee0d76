/*
 * Paints dashboard pictures in code and puts them on the object's own image. `repaint` limits the
 * size, lets `paint` choose the painter for the kind, turns the pixels into a texture and gives it
 * to the UI image, or to the raw image when there is no UI image. The painters read the
 * component's fields and scale most shapes with `size`, laying backgrounds down first. A changed
 * field therefore shows only after another `repaint`.
 */
#include "hud/GaugeArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hud/GaugePainter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

namespace bd {

namespace {

std::string label(float v) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 is written as 3, so scale
    // steps below 1 lose their fraction.
    const long n = std::lround(v);
    return std::to_string(n);
}

Image paintDial(const GaugeArt& a) {
    const float s = float(a.size);
    const Vec2 c(s / 2, s / 2);
    GaugePainter p(a.size, a.size);
    p.disc(c, s * 0.49f, a.background);
    p.ring(c, s * 0.47f, s * 0.49f, a.color.withAlpha(0.35f));
    const float range = a.maxValue - a.minValue;
    // Without a range or a positive minor step the divisions below would have no usable result, so
    // the dial stays a plain disc with its rim.
    if (range == 0 || a.minorStep <= 0) return p.take();
    auto angleOf = [&](float v) {
        // A straight mapping from value to angle: for a scale of 0 to 120 drawn from 120 to -120
        // degrees, the value 30 gives 120 - 240 * 0.25 = 60.
        return a.startAngle + (a.endAngle - a.startAngle) * (v - a.minValue) / range;
    };
    // A `redFrom` at or past the maximum means no red zone; one below the minimum starts the zone
    // at the minimum.
    if (a.redFrom < a.maxValue) {
        p.arc(c, s * 0.36f, s * 0.44f, angleOf(std::max(a.redFrom, a.minValue)),
              angleOf(a.maxValue), a.accent.withAlpha(0.85f));
    }
    // Ticks up to the end of the scale, none past it (a scale need not end on a tick).
    const int minorCount = int(std::floor(range / a.minorStep + 1e-3f));
    // Both ends count: a range of 120 with a minor step of 10 gives 13 ticks. The 1e-3 added
    // before rounding down keeps a last tick whose quotient falls just short of a whole number.
    for (int i = 0; i <= minorCount; ++i) {
        const float v = a.minValue + a.minorStep * i;
        // Major ticks are counted from `minValue`, not from 0. With steps of 20 and 10 on a scale
        // from 0, 40 gives 2 and is numbered, while 50 gives 2.5 and is not. A `majorStep` of 0
        // leaves only small ticks, as the next line tests it first.
        const float rel = (v - a.minValue) / a.majorStep;
        const bool major = a.majorStep > 0 && std::fabs(rel - std::round(rel)) < 1e-3f;
        const Vec2 d = GaugePainter::direction(angleOf(v));
        const float outer = s * 0.45f;
        const float inner = major ? s * 0.34f : s * 0.395f;
        p.line(c + d * inner, c + d * outer, major ? s * 0.022f : s * 0.011f, a.color);
        if (major) {
            // `labelFactor` changes the printed number and not the tick's place: with 0.01, the
            // tick at 3000 reads 30.
            p.text(label(v * a.labelFactor), c + d * (s * 0.25f), int(s * 0.085f), a.color);
        }
    }
    return p.take();
}

Image paintNeedle(const GaugeArt& a) {
    // An eighth as wide as it is high, but at least 8 pixels: size 128 gives 16, and size 32 gives
    // 8 instead of 4.
    const int w = std::max(8, a.size / 8);
    const int h = a.size;
    GaugePainter p(w, h);
    const float cx = w / 2.0f;
    // y grows downwards, so the needle's broad end is at the bottom and its tip points up.
    p.polygon({{cx - w * 0.42f, h * 0.97f},
               {cx + w * 0.42f, h * 0.97f},
               {cx + w * 0.12f, h * 0.02f},
               {cx - w * 0.12f, h * 0.02f}},
              a.accent);
    p.line({cx, h * 0.9f}, {cx, h * 0.1f}, w * 0.12f, a.color.withAlpha(0.5f));
    return p.take();
}

// Ten cells, digit 0 at the bottom; a raw image showing 0.1 of the height shows one digit.
Image paintDigits(const GaugeArt& a) {
    const int cell = a.size;
    const int w = std::max(8, int(cell * 0.7f));
    GaugePainter p(w, cell * 10, a.background);
    for (int d = 0; d < 10; ++d) {
        // Digit 0 goes into the last cell because y grows downwards: with cells of 64 pixels its
        // centre is at 9 * 64 + 32 = 608 of 640.
        const float cy = cell * (9 - d) + cell / 2.0f;
        p.text(std::to_string(d), {w / 2.0f, cy}, int(cell * 0.72f), a.color);
    }
    return p.take();
}

// Headings from -360 to 360 x (turns - 1) across the width; heading 0 at 1 / turns.
Image paintCompass(const GaugeArt& a) {
    // Keeps the tape between 1024 and 8192 pixels wide.
    const int turns = std::clamp(a.turns, 1, 8);
    const int h = a.size;
    const int perTurn = 1024;
    const int w = perTurn * turns;
    GaugePainter p(w, h, a.background);
    const char* names[] = {"N", "30",  "60",  "E", "120", "150",
                           "S", "210", "240", "W", "300", "330"};
    for (int deg = -360; deg <= 360 * (turns - 1); deg += 5) {
        // Heading -360 sits at the left edge, so with 3 turns heading 0 is at 1024 and heading 90
        // at 1280 of 3072 pixels.
        const float x = (deg + 360) * float(perTurn) / 360.0f;
        // `%` keeps the sign of a negative heading, so a turn is added before the second `%`: -30
        // becomes 330, which picks the last name. Without it the index into `names` would go
        // negative.
        const int wrapped = ((deg % 360) + 360) % 360;
        const bool labelled = wrapped % 30 == 0;
        const float len = labelled ? h * 0.36f : (wrapped % 15 == 0 ? h * 0.26f : h * 0.16f);
        p.line({x, h - 1.0f}, {x, h - 1.0f - len}, labelled ? 3.0f : 1.6f, a.color);
        if (labelled) {
            const bool cardinal = wrapped % 90 == 0;
            p.text(names[wrapped / 30], {x, h * 0.32f}, int(h * (cardinal ? 0.42f : 0.3f)),
                   wrapped == 0 ? a.accent : a.color);
        }
    }
    return p.take();
}

Image paintBall(const GaugeArt& a) {
    const float s = float(a.size);
    GaugePainter p(a.size, a.size);
    p.disc({s / 2, s / 2}, s * 0.45f, a.color);
    // A pale spot up and to the left of the centre, laid over the ball, makes it look round.
    p.disc({s * 0.4f, s * 0.4f}, s * 0.15f, Color::rgb(1, 1, 1, 0.35f));
    return p.take();
}

Image paintRing(const GaugeArt& a) {
    const float s = float(a.size);
    const Vec2 c(s / 2, s / 2);
    GaugePainter p(a.size, a.size);
    p.disc(c, s * 0.49f, a.background);
    p.ring(c, s * 0.465f, s * 0.485f, a.color);
    p.ring(c, s * 0.23f, s * 0.24f, a.color.withAlpha(0.5f));
    // The cross keeps its width of 1.5 pixels at each size, while the rings grow with the picture.
    p.line({s * 0.06f, s / 2}, {s * 0.94f, s / 2}, 1.5f, a.color.withAlpha(0.5f));
    p.line({s / 2, s * 0.06f}, {s / 2, s * 0.94f}, 1.5f, a.color.withAlpha(0.5f));
    return p.take();
}

// A lamp with a flat front and beams going left, as on every car's switch.
Image paintHeadlight(const GaugeArt& a) {
    const float s = float(a.size);
    GaugePainter p(a.size, a.size);
    // Angle 0 points up and negative angles go clockwise, so the arc bulges to the right and the
    // line below closes it on the left.
    p.arc({s * 0.58f, s / 2}, s * 0.16f, s * 0.24f, 0, -180, a.color);
    p.line({s * 0.58f, s * 0.28f}, {s * 0.58f, s * 0.72f}, s * 0.08f, a.color);
    for (int i = 0; i < 4; ++i) {
        // The beams start at 0.32, 0.44, 0.56 and 0.68 of the height, and their left ends lie 0.04
        // lower, so they slope down away from the lamp.
        const float y = s * (0.32f + 0.12f * i);
        p.line({s * 0.12f, y + s * 0.04f}, {s * 0.42f, y}, s * 0.06f, a.color);
    }
    return p.take();
}

// A thermometer standing in waves.
Image paintTemperature(const GaugeArt& a) {
    const float s = float(a.size);
    GaugePainter p(a.size, a.size);
    p.line({s / 2, s * 0.14f}, {s / 2, s * 0.6f}, s * 0.1f, a.color);
    p.disc({s / 2, s * 0.68f}, s * 0.1f, a.color);
    for (int i = 0; i < 3; ++i) {
        // Three short marks to the right of the tube, at 0.26, 0.38 and 0.5 of the height, all
        // above the bulb.
        const float y = s * (0.26f + 0.12f * i);
        p.line({s * 0.58f, y}, {s * 0.72f, y}, s * 0.05f, a.color);
    }
    for (int side = -1; side <= 1; side += 2) {
        // `side` mirrors one stroke about the middle: -1 runs from 0.12 to 0.3 of the width and 1
        // from 0.88 to 0.7, the same x positions at which the middle stroke ends.
        const float x0 = s / 2 + side * s * 0.38f, x1 = s / 2 + side * s * 0.2f;
        p.line({x0, s * 0.86f}, {x1, s * 0.82f}, s * 0.05f, a.color);
    }
    p.line({s * 0.3f, s * 0.86f}, {s * 0.7f, s * 0.86f}, s * 0.05f, a.color);
    return p.take();
}

// The points at their dial angles: east a quarter turn clockwise from north.
Image paintCompassCard(const GaugeArt& a) {
    const float s = float(a.size);
    const Vec2 c(s / 2, s / 2);
    GaugePainter p(a.size, a.size);
    p.disc(c, s * 0.49f, a.background);
    p.ring(c, s * 0.46f, s * 0.49f, a.color.withAlpha(0.6f));
    for (int deg = 0; deg < 360; deg += 30) {
        // Compass degrees grow clockwise but `direction` counts clockwise as negative, hence the
        // minus sign; the letters below use -90 per point for the same reason, which puts E on the
        // right.
        const Vec2 d = GaugePainter::direction(float(-deg));
        p.line(c + d * (s * 0.4f), c + d * (s * 0.46f), s * 0.02f, a.color);
    }
    const char* points[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = GaugePainter::direction(-90.0f * i);
        p.text(points[i], c + d * (s * 0.28f), int(s * 0.2f), i == 0 ? a.accent : a.color);
    }
    return p.take();
}

}  // namespace

Image GaugeArt::paint() const {
    switch (kind) {
        case GaugeArtKind::Dial:
            return paintDial(*this);
        case GaugeArtKind::Needle:
            return paintNeedle(*this);
        case GaugeArtKind::DigitStrip:
            return paintDigits(*this);
        case GaugeArtKind::CompassTape:
            return paintCompass(*this);
        case GaugeArtKind::Ball:
            return paintBall(*this);
        case GaugeArtKind::Ring:
            return paintRing(*this);
        case GaugeArtKind::Headlight:
            return paintHeadlight(*this);
        case GaugeArtKind::Temperature:
            return paintTemperature(*this);
        case GaugeArtKind::CompassCard:
            return paintCompassCard(*this);
    }
    // Reached when `kind` matches none of the cases; the one-pixel image still gives `repaint`
    // something to make a texture from.
    return Image(1, 1);
}

void GaugeArt::awake() {
    repaint();
}

void GaugeArt::repaint() {
    // The limited value is stored back because the painters read `size` from the component itself;
    // this has to come before `paint`.
    if (size < 8 || size > 2048) size = std::clamp(size, 8, 2048);
    Image picture = paint();
    // The dimensions are taken before the picture is moved into the texture, since a moved-from
    // object should not be relied on for them.
    const Vec2 pixels(float(picture.width), float(picture.height));
    texture = Texture::fromImage(std::move(picture));
    // A drum shows the 0 above the 9 as it rolls over: the strip starts again past its top.
    texture->repeat = kind == GaugeArtKind::DigitStrip;
    if (UiImage* img = getComponent<UiImage>()) {
        Sprite sprite;
        sprite.name = gameObject().name;
        sprite.texture = texture;
        sprite.pixelSize = pixels;
        img->sprite = sprite;
    } else if (RawImage* raw = getComponent<RawImage>()) {
        raw->texture = texture;
    }
}

void GaugeArt::describe(Describe<GaugeArt>& d) {
    // The texture is not among the listed fields; `awake` paints it again from these.
    d.field("kind", &GaugeArt::kind)
        .field("size", &GaugeArt::size)
        .field("color", &GaugeArt::color)
        .field("accent", &GaugeArt::accent)
        .field("background", &GaugeArt::background)
        .field("minValue", &GaugeArt::minValue)
        .field("maxValue", &GaugeArt::maxValue)
        .field("majorStep", &GaugeArt::majorStep)
        .field("minorStep", &GaugeArt::minorStep)
        .field("startAngle", &GaugeArt::startAngle)
        .field("endAngle", &GaugeArt::endAngle)
        .field("redFrom", &GaugeArt::redFrom)
        .field("labelFactor", &GaugeArt::labelFactor)
        .field("turns", &GaugeArt::turns);
}

}  // namespace bd
