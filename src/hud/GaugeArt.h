#pragma once
// Paints a dashboard picture by code when it is created and shows it on its object's image
// (as the sprite) or raw image (as the texture): dial faces with ticks, numbers and a red
// zone, needles, digit strips for the drums, the compass tape, the G ball and its ring, and
// the headlight and temperature lamp symbols, and the compass card.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace bd {

enum class GaugeArtKind : int {
    Dial = 0,         // a round scale from minValue at startAngle to maxValue at endAngle
    Needle = 1,       // a tapered needle pointing up, its hub at the bottom
    DigitStrip = 2,   // the digits 0 to 9 stacked upwards, 0.1 of the height each
    CompassTape = 3,  // `turns` turns of heading from -360 degrees, heading 0 at 1 / turns
    Ball = 4,         // a filled disc
    Ring = 5,         // a circle with a cross, the G meter's face
    Headlight = 6,    // the headlight lamp symbol
    Temperature = 7,  // the coolant temperature lamp symbol
    CompassCard = 8,  // a round card with the four points, N up, turned by the heading
};

class GaugeArt : public Component {
public:
    GaugeArtKind kind = GaugeArtKind::Dial;
    int size = 256;  // pixels of a square picture; a digit cell's height; the tape's height
    Color color{1, 1, 1, 1};               // ticks, digits, letters and symbols
    Color accent{0.92f, 0.18f, 0.12f, 1};  // red zone, needle, north mark
    Color background{0, 0, 0, 0};          // face of dials and strips
    // Dial scale. Angles in degrees, 0 pointing up, counter-clockwise positive, as the
    // needles turn.
    float minValue = 0;
    float maxValue = 100;
    float majorStep = 20;
    float minorStep = 10;
    float startAngle = 135;
    float endAngle = -135;
    float redFrom = 1e9f;   // value where the red zone starts
    float labelFactor = 1;  // a number shown at a major tick is value x labelFactor
    int turns = 3;          // compass tape

    std::shared_ptr<Texture> texture;  // what was painted

    // The picture alone, for tools and tests.
    Image paint() const;
    // Paints the picture again after its fields changed, and shows it.
    void repaint();

    static void describe(Describe<GaugeArt>& d);

protected:
    void awake() override;
};

}  // namespace bd
