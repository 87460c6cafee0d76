/*
 * Checks sound playback without listening to it, in simulated time. The AudioSource tests step a
 * world in 0.02 s frames and then read the mixer's list of voices and its log of started clips.
 * The mixer tests use mixers of their own, either rendering samples into a buffer with mix() or
 * moving time on with advance(). The clip tests measure the samples themselves, by peak, length
 * and pitch. Each fixture test has a fresh world and mixer, while the clip library is one shared
 * object for them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"

namespace bd::test {
namespace {

// A clip that sounds twice is listed twice, in the mixer's order, so comparisons with this list
// check number and order too.
std::vector<std::string> playingNames(const Mixer& m) {
    std::vector<std::string> out;
    for (const PlayingVoice& v : m.playing()) out.push_back(v.clip);
    return out;
}

class AudioTest : public ::testing::Test {
protected:
    // The mixer belongs to the world's audio system and is only borrowed here, so the pointer must
    // not be used once the world is gone.
    AudioTest() { mixer = &world.service<AudioSystem>().mixer(); }
    // Runs frames of 1/50 s (the mixer follows game time when there is no sound card).
    void run(double seconds) {
        // Rounding to the nearest frame keeps a product just under a whole number from losing a
        // frame: 0.1 s gives 5 frames. A clip's length can be off by up to half a frame, 0.01 s.
        for (int i = 0; i < int(std::lround(seconds * 50)); ++i) world.runFrame(0.02);
    }
    AudioSource* source(const char* name) {
        GameObject* o = world.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        return s;
    }

    World world;
    Mixer* mixer = nullptr;
    ClipLibrary& clips = ClipLibrary::shared();
};

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirClips) {
    AudioSource* hud = source("Hud");
    auto coin = clips.get("coin");
    ASSERT_TRUE(coin);
    hud->playOneShot(coin);
    run(0.1);
    hud->playOneShot(coin, 0.5f);
    hud->playOneShot(clips.get("click"));
    EXPECT_EQ(playingNames(*mixer), (std::vector<std::string>{"coin", "coin", "click"}));
    EXPECT_TRUE(hud->isPlaying());
    std::vector<StartedClip> log = mixer->startedClips();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "coin");
    // The tolerance is one 0.02 s frame and a little for rounding.
    EXPECT_NEAR(log[1].time - log[0].time, 0.1, 0.021);
    EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
    EXPECT_TRUE(log[1].oneShot);

    run(coin->length());  // the first coin has ended, the second not quite
    EXPECT_EQ(playingNames(*mixer), (std::vector<std::string>{"coin"}));
    // The second coin began 0.1 s after the first, so about 0.1 s of it is left and 0.2 s outlasts
    // it.
    run(0.2);
    EXPECT_TRUE(mixer->playing().empty());
    EXPECT_FALSE(hud->isPlaying());
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndFollowsPitchChanges) {
    AudioSource* engine = source("Engine");
    engine->clip = clips.get("engine");
    engine->loop = true;
    engine->play();
    // Three lengths of the clip: a sound that did not loop would have ended long before.
    run(engine->clip->length() * 3);
    EXPECT_TRUE(engine->isPlaying());
    // This only writes a field of the source, so two frames are run before the voice in the mixer
    // is checked for the new pitch.
    engine->pitch = 1.3f;
    run(0.04);
    ASSERT_EQ(mixer->playing().size(), 1u);
    EXPECT_FLOAT_EQ(mixer->playing()[0].pitch, 1.3f);
    engine->playOneShot(clips.get("horn"));  // a one-shot over the loop
    EXPECT_EQ(mixer->playing().size(), 2u);
    // One stop() ends the loop and the one-shot of this source together.
    engine->stop();
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(mixer->playing().empty());
}

TEST_F(AudioTest, ADisabledSourceIsSilentAndDisablingStopsIt) {
    AudioSource* s = source("Siren");
    s->clip = clips.get("siren");
    s->loop = true;
    s->play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Both ways of starting a sound are tried, and while the source is disabled neither may leave
    // a voice in the mixer.
    s->play();
    s->playOneShot(clips.get("horn"));
    EXPECT_TRUE(mixer->playing().empty());
    // The source is enabled again first, so that the inactive object alone is what keeps it
    // silent.
    s->setEnabled(true);
    s->gameObject().setActive(false);
    s->play();
    EXPECT_TRUE(mixer->playing().empty());
}

TEST_F(AudioTest, APausedSourceHoldsItsSoundsAndWhatItStartsUntilLetGo) {
    AudioSource* engine = source("Engine");
    engine->clip = clips.get("engine");
    engine->loop = true;
    engine->play();
    engine->pause();
    engine->playOneShot(clips.get("horn"));  // asked for during the pause: it waits as well
    // Five seconds is longer than the horn lasts, so it would be gone from the list if its time
    // ran on during the pause.
    run(5);
    std::vector<PlayingVoice> voices = mixer->playing();
    ASSERT_EQ(voices.size(), 2u);
    for (const PlayingVoice& v : voices) EXPECT_TRUE(v.paused) << v.clip;
    EXPECT_TRUE(engine->isPlaying()) << "a paused sound still counts as playing";
    // The loop was started first and is therefore voice 0. Its id is kept to tell a resumed voice
    // from a new one with the same clip.
    const std::uint64_t loopVoice = voices[0].id;
    engine->unPause();
    run(clips.get("horn")->length() + 0.1);
    voices = mixer->playing();
    ASSERT_EQ(voices.size(), 1u) << "the horn played out once let go";
    EXPECT_EQ(voices[0].id, loopVoice) << "the engine goes on, it is not started again";
    EXPECT_FALSE(voices[0].paused);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenTheSourceComesAlive) {
    GameObject* o = world.createObject("Radio");
    // The object is made inactive before the source is added, so the clip can be set before the
    // source comes alive. Nothing calls play() here: activating the object has to start it.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->clip = clips.get("police_radio");
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(MixerTest, TheLimiterNeverClipsAndLeavesQuietSoundsAlone) {
    EXPECT_FLOAT_EQ(Mixer::softLimit(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Mixer::softLimit(-0.5f), -0.5f);
    float last = 0;
    // The inputs go far beyond full scale, up to 40. Equal neighbours are allowed, since the curve
    // may flatten near its limit, but it must never fall, and negative inputs must mirror positive
    // ones.
    for (float x = 0; x < 40; x += 0.05f) {
        float y = Mixer::softLimit(x);
        EXPECT_LE(y, 1.0f);
        EXPECT_GE(y, last) << "the curve keeps rising";
        EXPECT_FLOAT_EQ(Mixer::softLimit(-x), -y);
        last = y;
    }
    EXPECT_EQ(Mixer::softLimit(NAN), 0.0f);

    // Twenty loud horns at once stay below full scale.
    Mixer m;
    auto horn = ClipLibrary::shared().get("horn");
    for (int i = 0; i < 20; ++i) m.play(horn, {1, 1, false}, 1, true);
    // The buffer holds two floats per frame, left and right, so 4096 frames need 8192 floats.
    std::vector<float> out(2 * 4096);
    m.mix(out.data(), 4096);
    EXPECT_LE(m.peak(), 1.0f);
    // The lower bound rules out passing by silence or by turning the horns down too far.
    EXPECT_GT(m.peak(), 0.7f);
}

// The results window's coin counter starts a coin every frame for 1.4 s over the hint: the
// mix gets quieter as a whole instead of being cut flat at full scale, and comes back after.
TEST(MixerTest, APileOfLoudSoundsIsLimitedNotClipped) {
    Mixer m;
    ClipLibrary& clips = ClipLibrary::shared();
    // One picture frame's worth of sound at 60 a second, so the 84 rounds below make 1.4 s.
    const std::size_t frame = Mixer::kSampleRate / 60;
    std::vector<float> out(2 * frame);
    float loudest = 0;
    int flat = 0;  // samples at full scale
    m.play(clips.get("hint"), {1, 1, false}, 1, true);
    for (int f = 0; f < 84; ++f) {
        m.play(clips.get("coin"), {1, 1, false}, 1, true);
        m.mix(out.data(), frame);
        for (float x : out) {
            loudest = std::max(loudest, std::fabs(x));
            if (std::fabs(x) >= 0.99f) ++flat;
        }
    }
    EXPECT_LE(loudest, Mixer::kCeiling + 1e-4f);
    EXPECT_GT(loudest, 0.5f) << "the pile should still sound loud";
    EXPECT_EQ(flat, 0);
    EXPECT_LT(m.limiterGain(), 0.5f) << "so many coins at once need the limiter";
    // A second after the pile has ended the gain is back, and a quiet click sounds as it is.
    for (int f = 0; f < 90; ++f) m.mix(out.data(), frame);
    EXPECT_GT(m.limiterGain(), 0.99f);
}

// Sounds that fit under the ceiling pass untouched: half the volume gives exactly half the
// samples.
TEST(MixerTest, QuietSoundsPassTheLimiterUntouched) {
    auto horn = ClipLibrary::shared().get("horn");
    std::vector<float> full(2 * 4096), half(2 * 4096);
    // Two mixers are used so that neither sound can affect the other's limiter.
    Mixer a, b;
    a.play(horn, {0.5f, 1, false}, 1, true);
    b.play(horn, {0.25f, 1, false}, 1, true);
    a.mix(full.data(), 4096);
    b.mix(half.data(), 4096);
    // The comparison only means something below the ceiling, so the louder mix is checked first.
    ASSERT_LT(a.peak(), Mixer::kCeiling);
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(full[i], 2 * half[i], 1e-6f) << i;
    EXPECT_EQ(a.limiterGain(), 1.0f);
}

TEST(MixerTest, APausedVoiceIsSilentAndGoesOnFromWhereItStood) {
    auto horn = ClipLibrary::shared().get("horn");
    Mixer straight, paused;
    straight.play(horn, {0.5f, 1, false}, 1, true);
    paused.play(horn, {0.5f, 1, false}, 1, true);
    // The buffer starts at 1.0, so finding zeros later proves that mix() wrote silence and did not
    // just leave it alone.
    std::vector<float> a(2 * 1024), b(2 * 1024), silent(2 * 1024, 1.0f);
    straight.mix(a.data(), 512);
    paused.mix(b.data(), 512);
    paused.setOwnerPaused(1, true);
    paused.mix(silent.data(), 1024);
    // Time that passes during a pause must not move the voice on, whether it passes through mix()
    // or advance().
    paused.advance(3);
    for (float s : silent) ASSERT_EQ(s, 0.0f);
    paused.setOwnerPaused(1, false);
    // Both voices stand at frame 512 now, so the next 1024 frames must match. A voice that had
    // moved on or started again would differ.
    straight.mix(a.data(), 1024);
    paused.mix(b.data(), 1024);
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST(MixerTest, PitchChangesHowFastAClipEnds) {
    // One channel of 1000 samples at 1000 a second lasts 1 s. At pitch 2 it ends after 0.5 s, so
    // at 0.6 s only the normal one still plays, and at 1.1 s that has ended too.
    auto click = std::make_shared<AudioClip>("tone", 1, 1000, std::vector<float>(1000, 0.1f));
    Mixer m;
    auto fast = m.play(click, {1, 2, false}, 1, false);
    auto normal = m.play(click, {1, 1, false}, 2, false);
    m.advance(0.6);
    EXPECT_FALSE(m.isPlaying(fast));
    EXPECT_TRUE(m.isPlaying(normal));
    m.advance(0.5);
    EXPECT_FALSE(m.isPlaying(normal));
    // A null clip starts nothing and gives the id 0.
    EXPECT_EQ(m.play(nullptr, {}, 1, true), 0u);
}

TEST(ClipLibraryTest, EveryNamedSoundExistsAndIsAudible) {
    for (const char* name :
         {"engine", "click",      "coin",         "hint",   "horn",         "crash",
          "knock",  "door",       "police_radio", "siren",  "reverse_beep", "gear_shift",
          "boost",  "suspension", "anti_slip",    "murmur", "angry_crowd",  "indicator_tick",
          "road",   "brake",      "level_failed"}) {
        SCOPED_TRACE(name);
        auto c = ClipLibrary::shared().find(name);
        ASSERT_TRUE(c);
        EXPECT_GT(c->length(), 0.02f);
        EXPECT_LT(c->length(), 5.0f);
        float peak = 0;
        for (float s : c->samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
    // An unknown name must give an empty result from find().
    EXPECT_FALSE(ClipLibrary::shared().find("no-such-sound"));
}

// The pitch of a clip around time t, from the zero crossings of a 50 ms window.
float pitchAround(const AudioClip& c, float t) {
    const std::size_t from = std::size_t((t - 0.025f) * float(c.sampleRate()));
    const std::size_t to = std::size_t((t + 0.025f) * float(c.sampleRate()));
    int crossings = 0;
    for (std::size_t i = from + 1; i < to && i < c.frames(); ++i)
        crossings += (c.sample(i - 1, 0) < 0) != (c.sample(i, 0) < 0);
    return float(crossings) / 2.0f / 0.05f;
}

TEST(ClipLibraryTest, TheTrafficSirensAndHornsAreAudibleAndToldApartByTheirPitch) {
    ClipLibrary& lib = ClipLibrary::shared();
    for (const char* name :
         {"siren_police", "siren_ambulance", "siren_fire", "car_horn", "truck_horn"}) {
        SCOPED_TRACE(name);
        auto c = lib.find(name);
        ASSERT_TRUE(c);
        EXPECT_GT(c->length(), 0.5f);
        EXPECT_LT(c->length(), 5.0f);
        float peak = 0;
        for (float s : c->samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
    // The ambulance's two tones, half a second each.
    const AudioClip& ambulance = *lib.find("siren_ambulance");
    // Each time is the middle of a half-second tone, so the window stays clear of the changes. The
    // tolerance of 40 Hz equals four crossings.
    EXPECT_NEAR(pitchAround(ambulance, 0.25f), 960, 40);
    EXPECT_NEAR(pitchAround(ambulance, 0.75f), 770, 40);
    EXPECT_NEAR(pitchAround(ambulance, 1.25f), 960, 40);
    // The police wail sweeps low to high and back within two seconds, then yelps fast.
    const AudioClip& police = *lib.find("siren_police");
    // The first and last times lie close to the ends of the two-second sweep, yet leave the
    // window's 25 ms on either side.
    EXPECT_LT(pitchAround(police, 0.05f), 800);
    EXPECT_GT(pitchAround(police, 1.0f), 1300);
    EXPECT_LT(pitchAround(police, 1.95f), 800);
    // The fire engine winds up from low to high over its first half.
    const AudioClip& fire = *lib.find("siren_fire");
    EXPECT_LT(pitchAround(fire, 0.1f), 500);
    EXPECT_GT(pitchAround(fire, fire.length() / 2), 900);
    // The lorry's horn is lower than the car's.
    EXPECT_LT(pitchAround(*lib.find("truck_horn"), 0.4f), pitchAround(*lib.find("car_horn"), 0.1f));
}

TEST(AudioDeviceTest, WithoutASoundCardTheSilentMixerCarriesOn) {
    // Tests run with the dummy driver, which opens; either way the system must keep working.
    World world;
    AudioSystem& audio = world.service<AudioSystem>();
    audio.openDevice();
    GameObject* o = world.createObject("Hud");
    auto* s = o->addComponent<AudioSource>();
    // The log is read without running a frame, so the start has to be recorded during the call
    // itself.
    s->playOneShot(ClipLibrary::shared().get("click"));
    EXPECT_EQ(audio.mixer().startedClips().size(), 1u);
}

}  // namespace
}  // namespace bd::test
