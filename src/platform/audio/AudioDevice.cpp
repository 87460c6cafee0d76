/*
 * Opens an SDL output device and feeds it from the shared mixer. SDL calls back on its own thread
 * with a buffer to fill, and the callback passes it to the mixer at the rate the device really
 * runs at. The object must outlive the open device, because SDL holds a raw pointer to it.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace bd {

std::unique_ptr<AudioDevice> AudioDevice::open(std::shared_ptr<Mixer> mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(Log::cat("Audio: no sound device (", SDL_GetError(), "); playing silently"));
        return nullptr;
    }
    std::unique_ptr<AudioDevice> dev(new AudioDevice());
    dev->mixer_ = std::move(mixer);
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev->device_ == 0) {
        Log::warning(Log::cat("Audio: cannot open the sound device (", SDL_GetError(),
                              "); playing silently"));
        // The destructor skips its cleanup while the device id is 0, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so the rate is stored before the first callback can read it.
    dev->rate_ = have.freq;
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

AudioDevice::~AudioDevice() {
    // Closing comes first: it ends the callbacks before the mixer reference is dropped.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<AudioDevice*>(self);
    // A frame is two floats, 8 bytes, so 8192 bytes hold 1024 frames.
    std::size_t frames = std::size_t(bytes) / (sizeof(float) * 2);
    dev->mixer_->mix(reinterpret_cast<float*>(stream), frames, dev->rate_);
}

}  // namespace bd
