/*
 * Mixes the voices of all channels into blocks of interleaved floats. A channel has one main
 * voice, which may loop and be ducked, and a list of one-shots; each voice keeps its position in
 * frames of its own clip. Mix walks the channels, RenderChannel works out the gains, and AddVoice
 * resamples and adds a voice while AdvanceVoice only moves it on. Both report the end of a clip,
 * which is how finished voices get removed. Channels with a tap are rendered into buffers of their
 * own, and the taps are called last.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace audio {

namespace {

// NaN, infinity and negative gains all become silence; values over 1 pass.
float SanitizeGain(float g) {
    return std::isfinite(g) && g > 0.0f ? g : 0.0f;
}

// Adds `frames` frames of `clip`, read from `pos` with linear interpolation at `step` clip frames per output
// frame, into `out`. Returns false when a clip that does not loop has ended.
template <bool StereoIn, bool StereoOut, class T>
bool AddVoiceT(const SampleBuffer& clip, const T* s, double& pos, double step, bool loop, float gain, float* out,
               size_t frames) {
    // 16-bit samples are scaled into the gain once instead of per sample.
    if constexpr (std::is_same_v<T, int16_t>)
        gain *= 1.0f / 32768.0f;
    const size_t n = clip.frames();
    const size_t stride = static_cast<size_t>(clip.channels());
    // The index of the last frame. An empty clip would make n - 1 wrap round, so clips have to
    // pass Playable before they become a playing voice.
    const double limit = static_cast<double>(n - 1);
    auto emit = [&](float* o, float l, float r) {
        if constexpr (StereoOut) {
            o[0] += l * gain;
            o[1] += r * gain;
        } else {
            o[0] += (StereoIn ? 0.5f * (l + r) : l) * gain;
        }
    };
    constexpr size_t outCh = StereoOut ? 2 : 1;
    size_t f = 0;
    while (f < frames) {
        if (pos >= static_cast<double>(n)) {
            if (!loop)
                return false;
            // Keeps the fraction so that a loop has no jump in time: position 100.5 in a clip of
            // 100 frames becomes 0.5.
            pos = std::fmod(pos, static_cast<double>(n));
        }
        // Run without bounds checks while the next sample exists.
        if (pos < limit) {
            // The number of output frames that surely have a next sample to blend with; the small
            // margin absorbs rounding. With 100 clip frames, position 0 and step 0.5 this is 99 /
            // 0.5 = 198 less the margin, so 197 frames, the last read at position 98 with frame 99
            // as its neighbour.
            double x = (limit - pos) / step - 1e-6;
            size_t run = x > 0 ? static_cast<size_t>(x) : 0;
            run = std::min(run, frames - f);
            const double base = pos;
            for (size_t j = 0; j < run; ++j) {
                // Computed from the base each time, so rounding errors do not pile up over a long
                // run.
                const double p = base + static_cast<double>(j) * step;
                const size_t i = static_cast<size_t>(p);
                const float t = static_cast<float>(p - static_cast<double>(i));
                const T* a = s + i * stride;
                const T* b = a + stride;
                const float l = static_cast<float>(a[0]) + (static_cast<float>(b[0]) - static_cast<float>(a[0])) * t;
                const float r =
                    StereoIn ? static_cast<float>(a[1]) + (static_cast<float>(b[1]) - static_cast<float>(a[1])) * t : l;
                emit(out + (f + j) * outCh, l, r);
            }
            f += run;
            pos = base + static_cast<double>(run) * step;
            // A run of 0 has to fall through to the single frame below, or the loop would make no
            // progress.
            if (run > 0)
                continue;
        }
        // One frame near the end of the clip, where the next sample wraps or is silence.
        const size_t i = std::min(static_cast<size_t>(pos), n - 1);
        const float t = static_cast<float>(pos - static_cast<double>(i));
        const T* a = s + i * stride;
        // Past the last frame a loop blends into its first frame and any other clip into silence.
        // At position 99.25 of 100 frames the result is 0.75 of the last frame plus 0.25 of that
        // neighbour.
        const T* b = i + 1 < n ? a + stride : (loop ? s : nullptr);
        const float bl = b ? static_cast<float>(b[0]) : 0.0f;
        const float l = static_cast<float>(a[0]) + (bl - static_cast<float>(a[0])) * t;
        float r = l;
        if constexpr (StereoIn) {
            const float br = b ? static_cast<float>(b[1]) : 0.0f;
            r = static_cast<float>(a[1]) + (br - static_cast<float>(a[1])) * t;
        }
        emit(out + f * outCh, l, r);
        ++f;
        pos += step;
    }
    // Checked again after the block, so a clip that ends exactly with it is reported now and not
    // one block later.
    if (pos >= static_cast<double>(n)) {
        if (!loop)
            return false;
        pos = std::fmod(pos, static_cast<double>(n));
    }
    return true;
}

template <class T>
bool AddVoiceOf(const SampleBuffer& clip, const T* s, double& pos, double step, bool loop, float gain, float* out,
                size_t frames, int outChannels) {
    // The channel layout is settled here, once per call, so the sample loop has no branches for
    // it. Of a clip with more than two channels only the first two are heard; the stride skips the
    // rest.
    const bool stereoIn = clip.channels() >= 2;
    if (outChannels == 2)
        return stereoIn ? AddVoiceT<true, true>(clip, s, pos, step, loop, gain, out, frames)
                        : AddVoiceT<false, true>(clip, s, pos, step, loop, gain, out, frames);
    return stereoIn ? AddVoiceT<true, false>(clip, s, pos, step, loop, gain, out, frames)
                    : AddVoiceT<false, false>(clip, s, pos, step, loop, gain, out, frames);
}

bool AddVoice(const SampleBuffer& clip, double& pos, double step, bool loop, float gain, float* out, size_t frames,
              int outChannels) {
    if (clip.isInt16())
        return AddVoiceOf(clip, clip.samples16().data(), pos, step, loop, gain, out, frames, outChannels);
    return AddVoiceOf(clip, clip.samples().data(), pos, step, loop, gain, out, frames, outChannels);
}

// Moves a voice on without producing sound. Returns false when a clip that does not loop has ended.
bool AdvanceVoice(const SampleBuffer& clip, double& pos, double step, bool loop, size_t frames) {
    const double n = static_cast<double>(clip.frames());
    // Moves by the same distance as AddVoiceT would, so a silent voice stays in time: 480 output
    // frames at step 0.5 are 240 clip frames.
    pos += step * static_cast<double>(frames);
    if (pos < n)
        return true;
    if (!loop)
        return false;
    pos = std::fmod(pos, n);
    return true;
}

void CheckFormat(int sampleRate, int channels) {
    if (sampleRate < 8000 || sampleRate > 192000)
        throw std::invalid_argument("Mixer: output rate " + std::to_string(sampleRate) +
                                    " Hz is outside 8000..192000; pick a rate the output device supports");
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("Mixer: output channel count " + std::to_string(channels) +
                                    " is not supported; use 1 (mono) or 2 (stereo)");
}

bool Playable(const ClipData& clip) {
    return clip && clip->frames() > 0;
}

// The ducking gain moves towards its target in steps of this many frames, with these time constants (it has gone
// 95 % of the way after three of them).
constexpr size_t kDuckStep = 32;
constexpr double kDuckAttack = 0.015, kDuckRelease = 0.1;

// The ducking gain after `frames` more frames on the way from `level` to `target`; it lands on the target exactly.
float DuckTowards(float level, float target, size_t frames, int rate) {
    // Going down uses the short attack, coming back up the longer release.
    const double tau = target < level ? kDuckAttack : kDuckRelease;
    // At 48000 Hz, 32 frames from 1 towards 0.5 leave exp(-32 / 720), about 0.956, of the
    // distance, so the gain becomes about 0.978.
    const double next = target + (level - target) * std::exp(-double(frames) / (tau * rate));
    // The exponential alone would only creep closer. RenderChannel compares level and target for
    // equality, so landing exactly is what ends the stepwise rendering.
    return std::fabs(next - target) < 1e-4 ? target : float(next);
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels) : mSampleRate(sampleRate), mChannels(channels) {
    CheckFormat(sampleRate, channels);
}

void Mixer::SetFormat(int sampleRate, int channels) {
    // Checked before anything is stored, so a bad format throws and leaves the old one in place.
    // Voices go on where they are: their positions are in clip frames, and the step is worked out
    // anew for each block.
    CheckFormat(sampleRate, channels);
    mSampleRate = sampleRate;
    mChannels = channels;
}

Mixer::ChannelId Mixer::AddChannel() {
    Channel ch;
    ch.id = mNextId++;
    // Keeps the counter off the id that stands for no channel.
    if (mNextId == kNoChannel)
        mNextId = 1;
    mChannelList.push_back(std::move(ch));
    return mChannelList.back().id;
}

void Mixer::RemoveChannel(ChannelId id) {
    std::erase_if(mChannelList, [id](const Channel& c) { return c.id == id; });
}

size_t Mixer::channelCount() const {
    return mChannelList.size();
}

// Gives nullptr for an unknown id; the callers then do nothing or return a neutral value, so an id
// that is no longer in use does no harm.
Mixer::Channel* Mixer::Find(ChannelId id) {
    for (Channel& c : mChannelList)
        if (c.id == id)
            return &c;
    return nullptr;
}

const Mixer::Channel* Mixer::Find(ChannelId id) const {
    for (const Channel& c : mChannelList)
        if (c.id == id)
            return &c;
    return nullptr;
}

void Mixer::SetClip(ChannelId id, ClipData clip) {
    if (Channel* c = Find(id)) {
        // Setting the clip it already has leaves the main voice playing; another clip stops it and
        // resets the voice. One-shots go on in both cases.
        if (c->clip != clip) {
            c->playing = false;
            c->main = {};
        }
        c->clip = std::move(clip);
    }
}

ClipData Mixer::clip(ChannelId id) const {
    const Channel* c = Find(id);
    return c ? c->clip : nullptr;
}

void Mixer::SetVolume(ChannelId id, float volume) {
    if (Channel* c = Find(id))
        c->volume = std::clamp(SanitizeGain(volume), 0.0f, 1.0f);
}

float Mixer::volume(ChannelId id) const {
    const Channel* c = Find(id);
    return c ? c->volume : 1.0f;
}

void Mixer::SetLoop(ChannelId id, bool loop) {
    if (Channel* c = Find(id))
        c->loop = loop;
}

bool Mixer::loop(ChannelId id) const {
    const Channel* c = Find(id);
    return c && c->loop;
}

void Mixer::SetMute(ChannelId id, bool mute) {
    if (Channel* c = Find(id))
        c->mute = mute;
}

bool Mixer::mute(ChannelId id) const {
    const Channel* c = Find(id);
    return c && c->mute;
}

void Mixer::Play(ChannelId id) {
    Channel* c = Find(id);
    if (!c)
        return;
    // The voice gets its own handle to the clip and starts at 0, so a second Play restarts the
    // sound. With a null or empty clip the channel does not count as playing.
    c->main = Voice{c->clip, 0.0, 1.0f};
    c->playing = Playable(c->clip);
}

void Mixer::Stop(ChannelId id) {
    if (Channel* c = Find(id)) {
        c->playing = false;
        // The voice keeps its clip, so Time reads 0 after a stop.
        c->main.position = 0.0;
        c->oneShots.clear();
    }
}

void Mixer::PlayOneShot(ChannelId id, ClipData clip, float volumeScale) {
    Channel* c = Find(id);
    if (!c || !Playable(clip))
        return;
    c->oneShots.push_back(Voice{std::move(clip), 0.0, SanitizeGain(volumeScale)});
}

bool Mixer::IsPlaying(ChannelId id) const {
    const Channel* c = Find(id);
    return c && (c->playing || !c->oneShots.empty());
}

double Mixer::Time(ChannelId id) const {
    const Channel* c = Find(id);
    if (!c || !c->main.clip)
        return 0.0;
    // Position and rate both belong to the clip, so the output rate does not matter: frame 12000
    // of a 24000 Hz clip is 0.5 seconds.
    return c->main.position / c->main.clip->sampleRate();
}

void Mixer::SetTap(ChannelId id, TapFn tap) {
    if (Channel* c = Find(id))
        c->tap = std::move(tap);
}

void Mixer::ClearTap(ChannelId id) {
    SetTap(id, nullptr);
}

void Mixer::SetDucking(ChannelId id, ChannelId key, float decibels) {
    if (Channel* c = Find(id)) {
        // A channel that is its own key would duck itself whenever it plays, so that is taken as
        // no key.
        c->duckKey = key == id ? kNoChannel : key;
        // -20 dB gives a gain of 0.1. Positive decibels are held at 1, so ducking never makes a
        // clip louder.
        c->duckedGain = std::isfinite(decibels) ? std::clamp(std::pow(10.0f, decibels / 20.0f), 0.0f, 1.0f) : 1.0f;
        if (c->duckKey == kNoChannel)
            c->duckLevel = 1.0f;
    }
}

float Mixer::duckingGain(ChannelId id) const {
    const Channel* c = Find(id);
    return c ? c->duckLevel : 1.0f;
}

bool Mixer::HasTap(ChannelId id) const {
    const Channel* c = Find(id);
    return c && c->tap;
}

void Mixer::RenderChannel(Channel& ch, float* out, size_t frames, bool audible) {
    auto render = [&](Voice& v, bool loop, float gain) {
        const SampleBuffer& clip = *v.clip;
        // Clip frames per output frame: a 24000 Hz clip in a 48000 Hz mix moves by 0.5.
        const double step = static_cast<double>(clip.sampleRate()) / mSampleRate;
        // A muted channel or a gain of 0 skips the mixing but still moves the voice on.
        if (audible && gain > 0.0f)
            return AddVoice(clip, v.position, step, loop, gain, out, frames, mChannels);
        return AdvanceVoice(clip, v.position, step, loop, frames);
    };
    float target = 1.0f;
    if (ch.duckKey != kNoChannel) {
        // A removed key is not found and counts as silent, so the ducking is released. Channels
        // render in list order, so a key earlier in the list whose sound ended in this block is
        // already silent here.
        const Channel* key = Find(ch.duckKey);
        target = key && (key->playing || !key->oneShots.empty()) ? ch.duckedGain : 1.0f;
    }
    // A steady gain renders the block in one piece.
    const bool goesOn = ch.duckLevel != target ? RenderDucked(ch, out, frames, audible, target)
                        : ch.playing           ? render(ch.main, ch.loop, ch.volume * ch.duckLevel)
                                               : false;
    // A clip that ran out goes back to its start, as after Stop. When only the ducking gain was
    // moving, playing is already false and nothing changes.
    if (ch.playing && !goesOn) {
        ch.playing = false;
        ch.main.position = 0.0;
    }
    // The predicate does the rendering: each one-shot is mixed once as the list is walked, and
    // dropped if it has ended. The ducking gain is left out on purpose of the interface: only the
    // main voice is softened.
    std::erase_if(ch.oneShots, [&](Voice& v) { return !render(v, false, ch.volume * v.scale); });
}

bool Mixer::RenderDucked(Channel& ch, float* out, size_t frames, bool audible, float target) {
    bool goesOn = ch.playing;
    for (size_t done = 0; done < frames;) {
        // The last step may be shorter than the others; DuckTowards is given its real length, so
        // the fade keeps its pace whatever the block size.
        const size_t n = std::min(kDuckStep, frames - done);
        if (goesOn) {
            const SampleBuffer& clip = *ch.main.clip;
            const double step = static_cast<double>(clip.sampleRate()) / mSampleRate;
            const float gain = ch.volume * ch.duckLevel;
            goesOn = audible && gain > 0.0f ? AddVoice(clip, ch.main.position, step, ch.loop, gain,
                                                       out + done * size_t(mChannels), n, mChannels)
                                            : AdvanceVoice(clip, ch.main.position, step, ch.loop, n);
        }
        // Runs even when the clip is not playing or has just ended, so the level still reaches its
        // target.
        ch.duckLevel = DuckTowards(ch.duckLevel, target, n, mSampleRate);
        done += n;
    }
    return goesOn;
}

void Mixer::Mix(std::span<float> out) {
    const size_t frames = out.size() / static_cast<size_t>(mChannels);
    std::fill(out.begin(), out.end(), 0.0f);
    size_t tapped = 0;
    for (Channel& ch : mChannelList) {
        // A tap gets every block, silent or not, so that its consumer stays in time.
        if (ch.tap) {
            if (mTapBuffers.size() <= tapped)
                mTapBuffers.emplace_back();
            auto& [tap, samples] = mTapBuffers[tapped++];
            // Buffers are reused from one Mix to the next but have to be cleared, since voices are
            // added to what is there.
            samples.assign(frames * static_cast<size_t>(mChannels), 0.0f);
            // Unclipped: the tap's consumer (a recording's limiter) holds the peaks itself.
            RenderChannel(ch, samples.data(), frames, true);
            // A copy, so a consumer that clears or replaces its own tap does not destroy the
            // function being run.
            tap = ch.tap;
        } else if (ch.playing || !ch.oneShots.empty()) {
            // Mute counts only here: a tapped channel is rendered as audible above.
            RenderChannel(ch, out.data(), frames, !ch.mute);
        }
    }
    // Voices add up without a limit, so two at 0.8 make 1.6, which is cut to 1.
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
    // Consumers run after the loop, so one that changes the mixer cannot disturb it.
    for (size_t i = 0; i < tapped; ++i) {
        auto& [tap, samples] = mTapBuffers[i];
        TapFn fn = std::move(tap);
        fn(std::span<const float>(samples), mSampleRate, mChannels);
    }
}

// Moves every sound on by that many frames, just as Mix does.
std::vector<float> Mixer::MixFrames(size_t frames) {
    std::vector<float> out(frames * static_cast<size_t>(mChannels));
    Mix(out);
    return out;
}

}  // namespace audio
