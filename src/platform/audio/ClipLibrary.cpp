#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/Log.h"

namespace bd {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small fixed noise source, so every run synthesises the same sounds.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

using Voice = std::function<float(float t, float length)>;

std::shared_ptr<AudioClip> synth(const char* name, float seconds, const Voice& f,
                                 float gain = 0.8f) {
    std::size_t n = std::size_t(seconds * ClipLibrary::kRate);
    std::vector<float> s(n);
    float peak = 1e-6f;
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = f(float(i) / ClipLibrary::kRate, seconds);
        peak = std::max(peak, std::fabs(s[i]));
    }
    // Every clip is normalised, then set to its level.
    for (float& x : s) x = x / peak * gain;
    return std::make_shared<AudioClip>(name, 1, ClipLibrary::kRate, std::move(s));
}

void fadeEdges(std::vector<float>& s, std::size_t frames) {
    frames = std::min(frames, s.size() / 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float g = float(i) / float(frames);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Short fades at both ends, so no clip starts or ends with a click (the engine loop excepted).
std::shared_ptr<AudioClip> withFades(std::shared_ptr<AudioClip> c) {
    std::vector<float> s = c->samples();
    fadeEdges(s, ClipLibrary::kRate / 200);
    return std::make_shared<AudioClip>(c->name(), 1, c->sampleRate(), std::move(s));
}

// A loop of `seconds` whose end runs into its start: the voice is made a little longer and
// the extra tail is crossfaded over the head, so even noise loops without a click.
std::shared_ptr<AudioClip> loopClip(const char* name, float seconds, const Voice& f, float gain) {
    const std::size_t n = std::size_t(seconds * ClipLibrary::kRate);
    const std::size_t fade = ClipLibrary::kRate / 20;
    std::vector<float> raw(n + fade);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = f(float(i) / ClipLibrary::kRate, seconds);
    std::vector<float> s(raw.begin(), raw.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        s[i] = raw[i] * g + raw[n + i] * (1 - g);
    }
    float peak = 1e-6f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    for (float& x : s) x = x / peak * gain;
    return std::make_shared<AudioClip>(name, 1, ClipLibrary::kRate, std::move(s));
}

// A one-pole low-pass over a noise source: the hush of rain, air or far traffic.
struct SoftNoise {
    Noise noise;
    float state = 0;
    float next(float alpha) {
        state += alpha * (noise.next() - state);
        return state;
    }
};

float env(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}
float square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}
float saw(float phase) {
    return 2.0f * std::fmod(phase, 1.0f) - 1.0f;
}
// A saw of its first few harmonics only: the same rasp without the jump at each period.
float softSaw(float phase, int harmonics = 6) {
    float out = 0;
    for (int k = 1; k <= harmonics; ++k) out += std::sin(kTwoPi * float(k) * phase) / float(k);
    return out * 0.6366f;
}

}  // namespace

ClipLibrary::ClipLibrary() {
    // The engine: a diesel idle whose firing pulses repeat a whole number of times in the
    // clip, so it loops seamlessly.
    {
        const float len = 1.0f;
        const float fire = 30.0f;  // pulses per second
        auto engine = synth("engine", len, [&](float t, float) {
            float p = std::fmod(t * fire, 1.0f);
            float pulse = std::exp(-p * 6.0f);
            return pulse * (0.6f * std::sin(kTwoPi * 60.0f * t) + 0.4f * saw(t * 90.0f)) +
                   0.15f * std::sin(kTwoPi * 30.0f * t);
        });
        clips_["engine"] = engine;
        // Under gas: the same firing rate, harder pulses and a rasping growl of upper
        // harmonics. Every frequency is whole, so it loops as the idle does, and the two
        // stay in step when they are crossfaded.
        clips_["engine_rev"] = synth(
            "engine_rev", len,
            [&](float t, float) {
                float p = std::fmod(t * fire, 1.0f);
                float pulse = std::exp(-p * 3.0f);
                return pulse * (0.5f * softSaw(t * 90.0f) + 0.3f * softSaw(t * 150.0f) +
                                0.3f * std::sin(kTwoPi * 60.0f * t)) +
                       0.2f * std::sin(kTwoPi * 30.0f * t) + 0.1f * softSaw(t * 240.0f);
            },
            0.8f);
        // Off gas at speed: the engine is driven by the wheels, soft pulses and a low hum with
        // the whine of the gearbox.
        clips_["engine_coast"] = synth(
            "engine_coast", len,
            [&](float t, float) {
                float p = std::fmod(t * fire, 1.0f);
                float pulse = std::exp(-p * 10.0f);
                return 0.4f * pulse * std::sin(kTwoPi * 60.0f * t) +
                       0.5f * std::sin(kTwoPi * 30.0f * t) + 0.12f * std::sin(kTwoPi * 420.0f * t);
            },
            0.7f);
    }
    // The tyres scrubbing in a hard turn or under hard braking: a wavering high squeal over
    // a rough hiss (a loop, faded in and out with the slip).
    {
        SoftNoise hiss;
        clips_["tyre_squeal"] = loopClip(
            "tyre_squeal", 1.0f,
            [&](float t, float) {
                float phase = 950.0f * t + 6.0f * std::sin(kTwoPi * 5.0f * t);
                return 0.6f * std::sin(kTwoPi * phase) + 0.25f * std::sin(kTwoPi * 2 * phase) +
                       0.4f * hiss.next(0.5f);
            },
            0.5f);
    }
    // Rain drumming on the roof: a steady hush with the taps of single drops on it.
    {
        SoftNoise hush;
        Noise drops;
        float tap = 0, tapPitch = 0;
        clips_["rain_roof"] = loopClip(
            "rain_roof", 2.0f,
            [&](float t, float) {
                if (drops.next() > 0.997f) {
                    tap = 1;
                    tapPitch = 1500.0f + 1500.0f * drops.next();
                }
                tap *= 0.996f;
                return 0.5f * hush.next(0.35f) + 0.5f * tap * std::sin(kTwoPi * tapPitch * t);
            },
            0.5f);
    }
    // The city far off: the low roar of distant traffic rising and falling.
    {
        SoftNoise roar;
        clips_["city_traffic"] = loopClip(
            "city_traffic", 4.0f,
            [&](float t, float) {
                float swell =
                    0.7f + 0.3f * std::sin(kTwoPi * 0.25f * t) * std::sin(kTwoPi * 0.5f * t + 1.0f);
                return swell * roar.next(0.03f) + 0.1f * std::sin(kTwoPi * 55.0f * t);
            },
            0.5f);
    }
    // Birds by day: a few chirps, quick rising whistles, with quiet between them; every
    // chirp ends inside the loop, so it loops clean.
    {
        const float chirps[][2] = {{0.2f, 2800}, {0.35f, 3200}, {1.4f, 3600}, {1.55f, 3000},
                                   {1.7f, 3400}, {2.9f, 2600},  {3.05f, 3900}};
        clips_["birds"] = synth(
            "birds", 4.0f,
            [&](float t, float) {
                float out = 0;
                for (const auto& c : chirps) {
                    float u = t - c[0];
                    if (u < 0 || u > 0.09f) continue;
                    float shape = std::sin(3.14159265f * u / 0.09f);
                    out += shape * shape * std::sin(kTwoPi * (c[1] * u + 6000.0f * u * u));
                }
                return out;
            },
            0.4f);
    }
    // The tyres on the road: a low rumble of whole-numbered frequencies, so it too loops
    // seamlessly.
    {
        Noise phases;
        std::vector<float> phase, level;
        for (int k = 0; k < 24; ++k) {
            phase.push_back(kTwoPi * phases.next());
            level.push_back(0.5f + 0.5f * phases.next());
        }
        clips_["road"] = synth(
            "road", 1.0f,
            [&](float t, float) {
                float rumble = 0;
                for (int k = 0; k < 24; ++k)
                    rumble += level[k] * std::sin(kTwoPi * float(40 + 7 * k) * t + phase[k]) /
                              float(1 + k / 4);
                return rumble;
            },
            0.6f);
    }
    Noise noise;
    std::vector<std::shared_ptr<AudioClip>> made;
    made.push_back(synth(
        "click", 0.05f,
        [](float t, float) { return std::sin(kTwoPi * 1800.0f * t) * env(t, 0.001f, 0.008f); },
        0.6f));
    made.push_back(synth("coin", 0.45f, [](float t, float) {
        float f = t < 0.08f ? 988.0f : 1319.0f;  // B5 then E6
        return std::sin(kTwoPi * f * t) * env(t < 0.08f ? t : t - 0.08f, 0.002f, 0.12f);
    }));
    made.push_back(synth(
        "hint", 0.6f,
        [](float t, float) {
            float f = 660.0f + 220.0f * std::floor(t / 0.2f);
            return std::sin(kTwoPi * f * t) * env(std::fmod(t, 0.2f), 0.005f, 0.08f);
        },
        0.6f));
    made.push_back(synth("horn", 0.8f, [](float t, float len) {
        float e = std::min(1.0f, t / 0.02f) * std::min(1.0f, (len - t) / 0.05f);
        return e * (saw(t * 311.0f) + saw(t * 370.0f)) * 0.5f;
    }));
    made.push_back(synth(
        "crash", 1.2f,
        [&](float t, float) {
            return noise.next() * env(t, 0.002f, 0.25f) +
                   0.5f * std::sin(kTwoPi * 55.0f * t) * env(t, 0.001f, 0.1f);
        },
        0.9f));
    made.push_back(synth(
        "knock", 0.15f,
        [&](float t, float) {
            return (std::sin(kTwoPi * 140.0f * t) + 0.3f * noise.next()) * env(t, 0.001f, 0.03f);
        },
        0.7f));
    made.push_back(synth(
        "door", 1.0f,
        [&](float t, float) {
            // A pneumatic hiss, then the thud of the leaf closing.
            float hiss =
                t < 0.7f ? noise.next() * 0.4f * std::min(1.0f, t / 0.05f) * (1 - t / 0.7f) : 0;
            float thud = t > 0.7f ? std::sin(kTwoPi * 90.0f * t) * env(t - 0.7f, 0.002f, 0.06f) : 0;
            return hiss + thud;
        },
        0.7f));
    made.push_back(synth(
        "police_radio", 1.5f,
        [&](float t, float) {
            // Band-limited chatter: a buzzing voice that starts and stops, over static.
            float syllable = std::fmod(t, 0.18f) < 0.12f && t < 1.3f ? 1.0f : 0.0f;
            float voice =
                square(t * (180.0f + 40.0f * std::sin(kTwoPi * 3.0f * t))) * 0.5f * syllable;
            return voice + 0.15f * noise.next();
        },
        0.6f));
    made.push_back(synth(
        "siren", 2.0f,
        [](float t, float) {
            // A wail sweeping 600..1200 Hz once a second; the phase is integrated for a clean
            // sweep.
            float phase = 900.0f * t - 300.0f / kTwoPi * std::cos(kTwoPi * t);
            return std::sin(kTwoPi * phase);
        },
        0.7f));
    made.push_back(synth(
        "reverse_beep", 1.0f,
        [](float t, float) {
            return std::fmod(t, 1.0f) < 0.5f ? std::sin(kTwoPi * 1000.0f * t) : 0.0f;
        },
        0.5f));
    made.push_back(synth(
        "gear_shift", 0.25f,
        [&](float t, float) {
            return (0.6f * noise.next() + std::sin(kTwoPi * 220.0f * t)) * env(t, 0.001f, 0.04f) +
                   (t > 0.1f ? 0.6f * std::sin(kTwoPi * 160.0f * t) * env(t - 0.1f, 0.001f, 0.03f)
                             : 0);
        },
        0.7f));
    made.push_back(synth(
        "boost", 1.0f,
        [&](float t, float len) {
            float phase = 200.0f * t + 400.0f * t * t;  // rising whoosh
            return (0.6f * saw(phase) + 0.4f * noise.next()) * std::sin(3.14159265f * t / len);
        },
        0.7f));
    made.push_back(synth(
        "suspension", 1.2f,
        [&](float t, float len) {
            float hiss = noise.next() * 0.5f;
            float motor = saw(t * (80.0f + 40.0f * t / len)) * 0.5f;
            return (hiss + motor) * std::sin(3.14159265f * t / len);
        },
        0.6f));
    made.push_back(synth(
        "brake", 0.9f,
        [&](float t, float) {
            // The brake shoes' squeal, wavering, then the air of the brake valve letting go.
            float squeal =
                t < 0.6f ? std::sin(kTwoPi * (2100.0f * t + 3.0f * std::sin(kTwoPi * 7.0f * t))) *
                               std::min(1.0f, t / 0.04f) * (1 - t / 0.6f)
                         : 0;
            float air = t > 0.45f ? noise.next() * 0.5f * env(t - 0.45f, 0.02f, 0.12f) : 0;
            return 0.6f * squeal + air;
        },
        0.5f));
    made.push_back(synth(
        "level_failed", 1.3f,
        [](float t, float) {
            // Three falling notes, the last held and sagging: the level is lost.
            const float notes[3] = {392.0f, 330.0f, 262.0f};  // G4, E4, C4
            int n = std::min(2, int(t / 0.28f));
            float start = 0.28f * float(n);
            float f = notes[n] * (n == 2 ? 1 - 0.04f * (t - start) : 1.0f);
            float tone = 0.7f * saw(f * t) + 0.3f * std::sin(kTwoPi * f * t);
            return tone * env(t - start, 0.01f, n == 2 ? 0.35f : 0.12f);
        },
        0.6f));
    made.push_back(synth(
        "anti_slip", 0.4f,
        [](float t, float) {
            // A rapid clatter of the brakes pulsing.
            return square(t * 25.0f) * std::sin(kTwoPi * 300.0f * t) * env(t, 0.01f, 0.2f);
        },
        0.6f));
    made.push_back(synth(
        "murmur", 3.0f,
        [&](float t, float) {
            float babble = 0;
            for (int k = 0; k < 4; ++k)
                babble += std::sin(kTwoPi * (140.0f + 35.0f * k) * t +
                                   2.0f * std::sin(kTwoPi * (1.3f + k) * t)) *
                          (0.5f + 0.5f * std::sin(kTwoPi * (2.1f + 0.7f * k) * t));
            return babble * 0.25f + 0.05f * noise.next();
        },
        0.5f));
    made.push_back(synth(
        "angry_crowd", 2.0f,
        [&](float t, float) {
            float shout = 0;
            for (int k = 0; k < 5; ++k)
                shout += saw(t * (220.0f + 45.0f * k) + 0.5f * std::sin(kTwoPi * (4.0f + k) * t)) *
                         std::max(0.0f, std::sin(kTwoPi * (1.5f + 0.4f * k) * t));
            return shout * 0.2f + 0.1f * noise.next();
        },
        0.7f));
    made.push_back(synth(
        "indicator_tick", 0.06f,
        [&](float t, float) {
            return (std::sin(kTwoPi * 2500.0f * t) + 0.5f * noise.next()) * env(t, 0.0005f, 0.006f);
        },
        0.6f));
    // The traffic's sirens, each told apart at once: the police car's fast yelp between long
    // wails, the ambulance's two-tone hi-lo, and the fire engine's slow growling wail.
    made.push_back(synth(
        "siren_police", 4.0f,
        [](float t, float) {
            // Wail (650 Hz up to 1450 Hz and down again over 2 s), then yelp (the same sweep
            // four times a second); the phase is integrated so each sweep is clean.
            const float mid = 1050.0f, swing = 400.0f, pi = kTwoPi / 2;
            float phase;
            if (t < 2.0f) {
                phase = mid * t - swing * std::sin(pi * t) / pi;
            } else {
                const float u = t - 2.0f;
                phase = mid * 2.0f + mid * u - swing * std::sin(4 * kTwoPi * u) / (4 * kTwoPi);
            }
            return 0.8f * std::sin(kTwoPi * phase) + 0.2f * square(phase);
        },
        0.7f));
    made.push_back(synth(
        "siren_ambulance", 4.0f,
        [](float t, float) {
            // Hi-lo: 960 Hz and 770 Hz, half a second each, with a few harmonics of a horn.
            const bool high = std::fmod(t, 1.0f) < 0.5f;
            const float f = high ? 960.0f : 770.0f;
            const float p = f * t;
            return 0.7f * std::sin(kTwoPi * p) + 0.2f * std::sin(kTwoPi * 2 * p) + 0.1f * square(p);
        },
        0.65f));
    made.push_back(synth(
        "siren_fire", 4.5f,
        [](float t, float len) {
            // A mechanical wail: it winds up over 2.25 s and runs down again, with a growl of
            // harmonics under it.
            const float w = std::sin(3.14159265f * t / len);  // 0 -> 1 -> 0
            const float f0 = 350.0f, f1 = 1000.0f;
            // Integrated frequency of f0 + (f1 - f0) * w.
            const float phase =
                f0 * t + (f1 - f0) * len / 3.14159265f * (1 - std::cos(3.14159265f * t / len));
            return (0.6f * std::sin(kTwoPi * phase) + 0.4f * saw(phase + 0.5f)) * (0.4f + 0.6f * w);
        },
        0.7f));
    made.push_back(synth("car_horn", 0.7f, [](float t, float) {
        // Two short honks of a car's two-tone horn.
        const bool on = t < 0.22f || (t > 0.32f && t < 0.65f);
        return on ? (saw(t * 420.0f) + saw(t * 525.0f)) * 0.5f : 0.0f;
    }));
    made.push_back(synth("truck_horn", 0.9f, [](float t, float len) {
        // One long, low blast of a lorry's horn.
        const float e = std::min(1.0f, t / 0.03f) * std::min(1.0f, (len - t) / 0.08f);
        return e * (saw(t * 233.0f) + saw(t * 294.0f) + 0.5f * saw(t * 349.0f)) * 0.4f;
    }));
    made.push_back(synth(
        "air_brake", 1.1f,
        [&](float t, float) {
            // The air brakes letting go as the bus stands: a sharp burst of air that dies
            // away. The difference of two noise samples keeps it bright.
            float a = noise.next(), b = noise.next();
            return (a - 0.6f * b) * env(t, 0.004f, 0.28f);
        },
        0.6f));
    for (auto& c : made) clips_[c->name()] = withFades(c);
}

ClipLibrary& ClipLibrary::shared() {
    static ClipLibrary library;
    return library;
}

std::shared_ptr<AudioClip> ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> ClipLibrary::get(std::string_view name) const {
    auto c = find(name);
    if (!c) Log::warning(Log::cat("Audio: no sound named \"", name, "\""));
    return c;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [n, c] : clips_) out.push_back(n);
    return out;
}

void ClipLibrary::add(std::shared_ptr<AudioClip> clip) {
    if (clip) clips_[clip->name()] = std::move(clip);
}

}  // namespace bd
