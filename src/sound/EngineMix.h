#pragma once
// How loud each of the engine's three layers is: the idle, the rev-up under gas and the coast
// off gas at speed. The layers' shares add up to one and each is heard at the square root of
// its share, so the engine keeps its loudness as the mix moves from one layer to another.
namespace bd {

struct EngineMix {
    float idle = 1;
    float rev = 0;
    float coast = 0;

    // `gas` 0..1; `revs` 0 at idle revolutions .. 1 at the top of the engine's pitch.
    static EngineMix at(float gas, float revs);
    // The volume of a layer with share `w`.
    static float volume(float w);
};

}  // namespace bd
