/*
 * Runs a flash as a routine with three stages: a one-frame wait, a colour swing while `isFlashing`
 * holds, and a fade back to the normal colour. `flash` stops a running routine and starts from the
 * beginning, while `stopFlash` only lowers the flag for the routine to notice. Disabling puts the
 * normal colour back at once, without the fade.
 */
#include "hud/FlashImg.h"

#include <cmath>

#include "hud/SndPlayer.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace bd {

namespace {

float squaredDistance(const Color& a, const Color& b) {
    // Alpha counts as well, so a fade that changes only the transparency is still seen as
    // unfinished.
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

}  // namespace

void FlashImg::awake() {
    if (!image) image = getComponent<UiImage>();
}

void FlashImg::onEnable() {
    // A flash under way when the object was disabled keeps `isFlashing` unless `disableOnDisable`
    // is set, so it starts again here even with `flashOnEnable` off.
    if ((isFlashing || flashOnEnable) && gameObject().activeInHierarchy() &&
        gameObject().activeSelf()) {
        flash();
    }
}

void FlashImg::onDisable() {
    if (disableOnDisable) {
        stopRoutine(routine_);
        routine_ = {};
        isFlashing = false;
    }
    if (UiImage* img = image.get()) img->color = normalColor;
}

void FlashImg::flash() {
    stopRoutine(routine_);
    routine_ = {};
    if (gameObject().activeInHierarchy()) routine_ = startRoutine(flashCall());
}

void FlashImg::stopFlash() {
    isFlashing = false;  // the running flash fades back and ends
}

Routine FlashImg::flashCall() {
    totalTime = 0;
    randomTime = 0;
    // With `seconds` 3 and `secondsRand` 1 the flash lasts between 2 and 4 seconds.
    if (secondsRand > 0) randomTime = secondsRand * Random::global().range(-1.0f, 1.0f);
    isFlashing = true;
    co_await nextFrame();

    if (indexSnd != 0) {
        SndPlayer::play(indexSnd);
    } else if (flashSnd) {
        SndPlayer::play(flashSnd, volume);
    }

    // A triangle wave between the two colours, period 2 / speed seconds.
    while (isFlashing) {
        if (UiImage* img = image.get()) {
            // At speed 3 and time 0.5, u is 1.5 and t is 0.5, half-way between the colours; u = 1
            // gives the full flash colour. The phase comes from the shared clock, so images with
            // the same speed swing together. `fmod` keeps the sign of its input, hence the
            // correction for a negative u.
            const float u = std::fmod(Time::time() * speed, 2.0f);
            const float t = 1 - std::fabs((u < 0 ? u + 2 : u) - 1);
            img->color = lerp(normalColor, flashColor, t);
        }
        if (seconds != -1) {
            totalTime += Time::deltaTime();
            if (totalTime >= seconds + randomTime) isFlashing = false;
        }
        co_await nextFrame();
    }

    // Fade back to the normal colour.
    while (true) {
        UiImage* img = image.get();
        // Each step covers a share of the distance that is left, so the colour closes in without
        // quite arriving; the limit, a distance of 1e-5 once squared, ends the fade. A missing
        // image ends it too.
        if (!img || squaredDistance(img->color, normalColor) < 1e-10f) {
            isFlashing = false;
            break;
        }
        img->color = lerp(img->color, normalColor, clamp01(Time::deltaTime() * speed));
        co_await nextFrame();
    }
    routine_ = {};
}

void FlashImg::describe(Describe<FlashImg>& d) {
    d.field("isFlashing", &FlashImg::isFlashing)
        .field("flashOnEnable", &FlashImg::flashOnEnable)
        .field("disableOnDisable", &FlashImg::disableOnDisable)
        .field("image", &FlashImg::image)
        .field("speed", &FlashImg::speed)
        .field("seconds", &FlashImg::seconds)
        .field("secondsRand", &FlashImg::secondsRand)
        .field("normalColor", &FlashImg::normalColor)
        .field("flashColor", &FlashImg::flashColor)
        .field("indexSnd", &FlashImg::indexSnd)
        .field("flashSnd", &FlashImg::flashSnd)
        .field("volume", &FlashImg::volume)
        .op("flash", &FlashImg::flash)
        .op("stopFlash", &FlashImg::stopFlash);
}

}  // namespace bd
