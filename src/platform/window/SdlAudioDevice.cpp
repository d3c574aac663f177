/*
 * Plays the mixed sound through an SDL device. Write puts samples into mRing, and SDL calls
 * Callback from its audio thread to take them out again. The format is fixed when Open succeeds,
 * and Write turns away samples in another one.
 */
#include "platform/window/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/engine/Debug.h"

namespace window {

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, int channels, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SdlAudioDevice: the audio system cannot start (") + SDL_GetError() +
                "); the app runs without sound";
        return nullptr;
    }
    // Created with device id 0 because the callback needs the object's address before SDL opens
    // anything. If opening fails, the 0 keeps the destructor from quitting the subsystem a second
    // time.
    auto device = std::shared_ptr<SdlAudioDevice>(new SdlAudioDevice(0, sampleRate, channels));
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL converts from our format when the device needs another, so the mix stays in ours.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = std::string("SdlAudioDevice: no playback device can be opened (") + SDL_GetError() +
                "); the app runs without sound";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->mDevice = id;
    // SDL opens devices paused; callbacks begin here.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

// At 48000 Hz the ring gets 12000 frames and a start threshold of 1920.
SdlAudioDevice::SdlAudioDevice(unsigned device, int sampleRate, int channels)
    : mDevice(device),
      mSampleRate(sampleRate),
      mChannels(channels),
      mRing(static_cast<size_t>(sampleRate / 4), channels, static_cast<size_t>(sampleRate / 25)) {}

// Members outlive this body, so mRing still exists until closing the device has ended the
// callbacks.
SdlAudioDevice::~SdlAudioDevice() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Write(std::span<const float> samples, int sampleRate, int channels) {
    if (sampleRate != mSampleRate || channels != mChannels) {
        if (!mFormatWarned)
            engine::Debug::LogWarning("SdlAudioDevice: the mix is " + std::to_string(sampleRate) + " Hz, " +
                                      std::to_string(channels) + " channels, but the device was opened for " +
                                      std::to_string(mSampleRate) + " Hz, " + std::to_string(mChannels) +
                                      "; open a new device after AudioSettings::Reset. The sound is muted until then");
        mFormatWarned = true;
        return;
    }
    mRing.Write(samples);
}

size_t SdlAudioDevice::queuedFrames() const {
    return mRing.queuedFrames();
}

// `len` counts bytes over all channels: 4096 bytes are 1024 floats, or 512 stereo frames.
void SdlAudioDevice::Callback(void* self, unsigned char* stream, int len) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->mRing.Read(std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float)));
}

}  // namespace window
