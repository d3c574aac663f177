#pragma once
// The window host's sound output: an SDL2 audio device fed from a small ring buffer that the listener fills
// once a frame. When the game runs behind, the device plays silence; when it runs ahead, the oldest samples
// are dropped, so the delay never grows past the buffer.
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SampleRing.h"

namespace window {

class SdlAudioDevice final : public audio::AudioOutput {
public:
    // Opens the default playback device for the given format, or returns nullptr with the reason in
    // `error` (no sound card, no audio driver).
    static std::shared_ptr<SdlAudioDevice> Open(int sampleRate, int channels, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Write(std::span<const float> samples, int sampleRate, int channels) override;

    // Frames waiting to be played.
    size_t queuedFrames() const;

private:
    SdlAudioDevice(unsigned device, int sampleRate, int channels);
    static void Callback(void* self, unsigned char* stream, int len);

    unsigned mDevice;
    int mSampleRate;
    int mChannels;
    bool mFormatWarned = false;
    audio::SampleRing mRing;  // a quarter second, starting once 40 ms are queued
};

}  // namespace window
