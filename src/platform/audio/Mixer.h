#pragma once
// Mixes the playing sounds of every channel (one channel per audio source) into an output buffer in the
// output format, a block of frames at a time. It knows nothing of devices or of the frame clock: the
// listener asks it for as many frames as game time has advanced, which keeps it testable and benchmarkable.
//
// A channel plays one main clip (Play/Stop, optionally looped) plus any number of overlapping one-shots.
// A channel with a tap is heard by the tap only: its signal goes to the tap's consumer, never to the mix.
// A channel can duck under another: its main clip plays softer while the other sounds (music under a voice).
// The mixer is used from one thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace audio {

using ClipData = std::shared_ptr<const SampleBuffer>;
// Receives one channel's signal: interleaved frames in the mixer's rate and channel count.
using TapFn = std::function<void(std::span<const float> samples, int sampleRate, int channels)>;

class Mixer {
public:
    using ChannelId = uint32_t;
    static constexpr ChannelId kNoChannel = 0;

    // Throws std::invalid_argument for a rate outside 8000..192000 Hz or a channel count other than 1 or 2.
    explicit Mixer(int sampleRate = 48000, int channels = 2);

    int sampleRate() const { return mSampleRate; }
    int channels() const { return mChannels; }
    // Changes the output format; channels and what they play are kept.
    void SetFormat(int sampleRate, int channels);

    ChannelId AddChannel();
    void RemoveChannel(ChannelId id);
    // Removes every channel; ids are never handed out twice.
    void RemoveAllChannels() { mChannelList.clear(); }
    bool HasChannel(ChannelId id) const { return Find(id) != nullptr; }
    size_t channelCount() const;

    // Channel settings. Unknown ids are ignored by setters and answer defaults from getters.
    void SetClip(ChannelId id, ClipData clip);
    ClipData clip(ChannelId id) const;
    // Clamped to 0..1; a value that is not a number counts as 0.
    void SetVolume(ChannelId id, float volume);
    float volume(ChannelId id) const;
    void SetLoop(ChannelId id, bool loop);
    bool loop(ChannelId id) const;
    // A muted channel keeps playing silently (it stays in time); taps still receive it.
    void SetMute(ChannelId id, bool mute);
    bool mute(ChannelId id) const;

    // Starts the main clip from its beginning (nothing happens without a clip or with an empty one).
    void Play(ChannelId id);
    // Stops the main clip and every one-shot of the channel.
    void Stop(ChannelId id);
    // Plays `clip` once on top of whatever the channel plays, at the channel's volume times `volumeScale`.
    // The scale is not limited to 1 (a quiet channel can carry a full-level one-shot); a negative or
    // non-finite scale counts as 0.
    void PlayOneShot(ChannelId id, ClipData clip, float volumeScale = 1.0f);
    // Whether the main clip or a one-shot is still sounding.
    bool IsPlaying(ChannelId id) const;
    // Position of the main clip in seconds.
    double Time(ChannelId id) const;

    // The main clip of `id` (not its one-shots) plays `decibels` softer (a number under 0) while channel `key`
    // sounds: it slides down in about 50 ms when `key` starts and back up in about 300 ms after it ends. A key of
    // kNoChannel ends the ducking.
    void SetDucking(ChannelId id, ChannelId key, float decibels);
    // The gain the ducking applies to the main clip of `id` now (1 when it is not ducked).
    float duckingGain(ChannelId id) const;

    void SetTap(ChannelId id, TapFn tap);
    void ClearTap(ChannelId id);
    bool HasTap(ChannelId id) const;

    // Renders the next out.size() / channels() frames: the mix of all untapped, unmuted channels into `out`
    // (overwritten, limited to -1..1), and each tapped channel's own signal, unlimited, to its tap.
    void Mix(std::span<float> out);
    // The same for a whole number of frames into a new buffer.
    std::vector<float> MixFrames(size_t frames);

private:
    struct Voice {
        ClipData clip;
        double position = 0.0;  // in frames of the clip
        float scale = 1.0f;     // one-shot volume scale
    };
    struct Channel {
        ChannelId id = kNoChannel;
        ClipData clip;
        Voice main;
        bool playing = false;
        bool loop = false;
        bool mute = false;
        float volume = 1.0f;
        std::vector<Voice> oneShots;
        TapFn tap;
        ChannelId duckKey = kNoChannel;
        float duckedGain = 1.0f;  // the gain while the key sounds
        float duckLevel = 1.0f;   // the gain now, on its way to 1 or duckedGain
    };

    Channel* Find(ChannelId id);
    const Channel* Find(ChannelId id) const;
    void RenderChannel(Channel& ch, float* out, size_t frames, bool audible);
    // Renders the main clip while its ducking gain slides towards `target`, a few frames at a constant gain at a
    // time. False when a clip that does not loop has ended.
    bool RenderDucked(Channel& ch, float* out, size_t frames, bool audible, float target);

    std::vector<Channel> mChannelList;
    std::vector<std::pair<TapFn, std::vector<float>>> mTapBuffers;
    ChannelId mNextId = 1;
    int mSampleRate;
    int mChannels;
};

}  // namespace audio
