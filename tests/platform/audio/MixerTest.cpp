/*
 * Checks the software mixer by computing its output directly, with no audio device. Each test adds
 * channels, gives them generated clips and pulls blocks with MixFrames, which is also what moves
 * playback time forward. Constant clips make a mix readable as a plain sum at any sample, while
 * sines serve for level and pitch. Output is interleaved, so a stereo block holds two samples for
 * each frame asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/audio/Mixer.h"

using audio::ClipData;
using audio::Mixer;
using audio::SampleBuffer;

namespace {

// A mono sine of `amplitude`, `seconds` long.
ClipData Sine(double freq, double seconds, float amplitude = 1.0f, int rate = 48000, int channels = 1) {
    // The length in frames follows the clip's own rate: half a second at 22050 Hz is 11025 frames.
    auto b = std::make_shared<SampleBuffer>(static_cast<size_t>(seconds * rate), channels, rate);
    for (size_t i = 0; i < b->frames(); ++i)
        for (int c = 0; c < channels; ++c)
            b->frame(i)[c] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * freq * i / rate));
    return b;
}

ClipData Constant(float value, size_t frames, int channels = 1, int rate = 48000) {
    auto b = std::make_shared<SampleBuffer>(frames, channels, rate);
    // Fills the samples of all channels at once, since the buffer is interleaved.
    std::fill(b->samples().begin(), b->samples().end(), value);
    return b;
}

// The start counts samples, not frames. A start at or past the end gives 0.
float Peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

double Rms(const std::vector<float>& v) {
    double s = 0;
    for (float x : v)
        s += double(x) * x;
    // Needs at least one sample, as an empty vector would divide zero by zero.
    return std::sqrt(s / double(v.size()));
}

}  // namespace

struct OneShotLevel {
    // The expected gain is the product after clamping, so it can differ from volume times scale.
    float volume, scale, expectedGain;
};

class MixerOneShotLevel : public ::testing::TestWithParam<OneShotLevel> {};

// A one-shot adds its clip at volume × scale: the mix's RMS is the clip's RMS times that gain.
TEST_P(MixerOneShotLevel, AddsTheClipAtVolumeTimesScale) {
    const auto p = GetParam();
    Mixer m(48000, 2);
    auto ch = m.AddChannel();
    m.SetVolume(ch, p.volume);
    m.PlayOneShot(ch, Sine(1000, 0.5, 0.5f), p.scale);
    // A quarter of a second holds 250 whole cycles of 1000 Hz, so the RMS is the amplitude over
    // the square root of 2, with no part cycle to shift it. The clip is twice as long, so its end
    // stays out of the measurement.
    auto out = m.MixFrames(12000);
    const double sineRms = 0.5 / std::sqrt(2.0);
    // With a gain of 0.663 the RMS is 0.3536 x 0.663 = 0.234. The amplitude of 0.5 keeps the mix
    // clear of the limit at 1.
    EXPECT_NEAR(Rms(out), sineRms * p.expectedGain, 0.002);
    EXPECT_NEAR(Peak(out), 0.5 * p.expectedGain, 0.01);
}

// In the quiet channel's case the volume is about 0.045 and the scale about 14.8, which multiply
// back to 0.663, so a scale above 1 must not be clamped. Negative and NaN scales must give
// silence.
INSTANTIATE_TEST_SUITE_P(Cases, MixerOneShotLevel,
                         ::testing::Values(OneShotLevel{1.0f, 1.0f, 1.0f}, OneShotLevel{0.5f, 1.0f, 0.5f},
                                           OneShotLevel{0.663f, 1.0f, 0.663f},
                                           // A quiet channel can carry a full-level effect (scale above 1).
                                           OneShotLevel{0.0676415f * 0.663f, 1.0f / 0.0676415f, 0.663f},
                                           OneShotLevel{1.0f, 0.0f, 0.0f}, OneShotLevel{1.0f, -2.0f, 0.0f},
                                           OneShotLevel{1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           OneShotLevel{2.0f, 1.0f, 1.0f},  // volume clamps to 1
                                           OneShotLevel{-1.0f, 1.0f, 0.0f}));

TEST(Mixer, OneShotsOverlapTheMainClipAndEachOther) {
    Mixer m(48000, 1);
    auto ch = m.AddChannel();
    m.SetClip(ch, Constant(0.1f, 4800));
    m.Play(ch);
    m.PlayOneShot(ch, Constant(0.2f, 4800));
    m.PlayOneShot(ch, Constant(0.3f, 2400));
    auto out = m.MixFrames(4800);
    // All three clips sound here: 0.1 + 0.2 + 0.3. By frame 3000 the shorter one-shot has ended
    // and 0.3 is left.
    EXPECT_NEAR(out[100], 0.6f, 1e-5);
    EXPECT_NEAR(out[3000], 0.3f, 1e-5);
    // Exactly the clip's 4800 frames were mixed, so the channel must stop on the last one and not
    // a block later.
    EXPECT_FALSE(m.IsPlaying(ch));
}

TEST(Mixer, TheMusicDucksUnderAVoiceAndComesBackAfterIt) {
    Mixer m(48000, 1);
    auto music = m.AddChannel(), voice = m.AddChannel();
    m.SetClip(music, Constant(0.5f, 48000 * 4));
    m.SetLoop(music, true);
    m.Play(music);
    m.SetDucking(music, voice, -8.0f);
    // -8 dB is a factor of about 0.398, which brings the music from 0.5 down to about 0.199.
    const float ducked = 0.5f * std::pow(10.0f, -8.0f / 20);
    auto before = m.MixFrames(4800);
    EXPECT_NEAR(before.back(), 0.5f, 1e-5) << "no voice, no ducking";
    // A voice of 0.1 s (a one-shot): the music slides down within about 50 ms and stays down while it speaks.
    m.PlayOneShot(voice, Constant(0.1f, 9600));
    auto speaking = m.MixFrames(9600);
    // Music and voice at full level make 0.6. A drop straight to the ducked level would give about
    // 0.3 on the first sample.
    EXPECT_GT(speaking[0], 0.55f) << "the slide is gradual, never a click";
    // Sample 4800 is 0.1 s in, about twice the slide's length, so the music has settled at 0.199
    // under the voice's 0.1.
    EXPECT_NEAR(speaking[4800], ducked + 0.1f, 0.01f);
    EXPECT_NEAR(m.duckingGain(music), std::pow(10.0f, -8.0f / 20), 0.01f);
    // After it, back up in about 300 ms; the ducking ended, the music is whole at once.
    auto after = m.MixFrames(48000);
    // Only 10 ms into this block the music must still be on its way up.
    EXPECT_LT(after[480], 0.5f);
    EXPECT_NEAR(after.back(), 0.5f, 1e-4);
    m.PlayOneShot(voice, Constant(0.1f, 9600));
    // Mixes half of the voice, so the voice is still sounding when the ducking is taken away. The
    // 0.6 expected next is then 0.5 + 0.1, with no slide back.
    m.MixFrames(4800);
    m.SetDucking(music, Mixer::kNoChannel, -8.0f);
    EXPECT_NEAR(m.MixFrames(10).front(), 0.6f, 1e-5);
    // A channel cannot duck under itself.
    m.SetDucking(music, music, -8.0f);
    // The voice still plays, so 0.6 means the music kept its full level.
    EXPECT_NEAR(m.MixFrames(10).front(), 0.6f, 1e-5);
}

TEST(Mixer, TappedSourceReachesTheTapButNotTheListener) {
    // Muting must not change what the tap gets; it matters only once the tap is gone.
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "not muted");
        Mixer m(48000, 2);
        auto music = m.AddChannel();
        auto other = m.AddChannel();
        m.SetMute(music, muted);
        m.SetVolume(music, 0.5f);
        m.SetClip(music, Constant(0.4f, 48000));
        m.Play(music);
        m.SetClip(other, Constant(0.1f, 48000));
        m.Play(other);
        std::vector<float> tapped;
        int tapRate = 0, tapChannels = 0;
        m.SetTap(music, [&](std::span<const float> s, int rate, int channels) {
            tapped.insert(tapped.end(), s.begin(), s.end());
            tapRate = rate;
            tapChannels = channels;
        });
        auto out = m.MixFrames(480);
        // Stereo gives 480 x 2 samples. A shorter block has to stop the test before tapped[10] is
        // read.
        ASSERT_EQ(tapped.size(), 960u);
        EXPECT_EQ(tapRate, 48000);
        EXPECT_EQ(tapChannels, 2);
        EXPECT_NEAR(tapped[10], 0.2f, 1e-5);  // the tapped source alone, at its volume
        EXPECT_NEAR(out[10], 0.1f, 1e-5);     // the listener hears only the other source
        m.ClearTap(music);
        out = m.MixFrames(480);
        // Without the tap the music returns to the listener at 0.4 x 0.5 = 0.2 on top of the other
        // 0.1, unless it is muted.
        EXPECT_NEAR(out[10], muted ? 0.1f : 0.3f, 1e-5);
    }
}

TEST(Mixer, TapReceivesSilentBlocksToStayInTime) {
    Mixer m(48000, 1);
    auto ch = m.AddChannel();
    size_t got = 0;
    // The channel has no clip, yet the tap must get each block at full length: 100 + 60 = 160
    // samples.
    m.SetTap(ch, [&](std::span<const float> s, int, int) { got += s.size(); });
    m.MixFrames(100);
    m.MixFrames(60);
    EXPECT_EQ(got, 160u);
}

TEST(Mixer, ResamplesAndKeepsTheClipsDuration) {
    Mixer m(48000, 1);
    auto ch = m.AddChannel();
    m.SetClip(ch, Sine(440, 0.5, 0.8f, 22050));  // half a second at 22.05 kHz
    m.Play(ch);
    // The clip lasts 24000 output frames, so this stops 100 short of its end.
    m.MixFrames(23900);
    EXPECT_TRUE(m.IsPlaying(ch));
    EXPECT_NEAR(m.Time(ch), 23900.0 / 48000, 1e-3);
    auto tail = m.MixFrames(200);
    EXPECT_FALSE(m.IsPlaying(ch));
    // The clip ends at about frame 100 of the tail. Starting at 150 leaves 50 frames for the
    // resampler to run out.
    EXPECT_EQ(Peak(tail, 150), 0.0f);
    // Zero crossings give back the pitch.
    m.Play(ch);
    auto out = m.MixFrames(24000);
    int crossings = 0;
    for (size_t i = 1; i < out.size(); ++i)
        crossings += (out[i - 1] < 0) != (out[i] < 0);
    // A sine crosses zero twice a cycle, so 440 crossings in 0.5 s are 220 cycles, or 440 Hz.
    EXPECT_NEAR(crossings / 2.0 / 0.5, 440.0, 3.0);
}

TEST(Mixer, LoopingClipWrapsWithoutAGap) {
    Mixer m(48000, 1);
    auto ch = m.AddChannel();
    m.SetClip(ch, Constant(0.25f, 1000));
    m.SetLoop(ch, true);
    m.Play(ch);
    // Runs through the 1000-frame clip five and a half times, so five seams are checked. A hole
    // there would dip below 0.25, and an overlap would rise above it.
    auto out = m.MixFrames(5500);
    EXPECT_TRUE(m.IsPlaying(ch));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.25f, 1e-6) << "frame " << i;
}

TEST(Mixer, SixteenBitClipsMixLikeFloatClips) {
    auto flt = Sine(330, 0.2, 0.7f, 44100, 2);
    // Copies the buffer first, because the conversion changes it in place and the float clip is
    // still needed for comparison.
    auto i16 = std::make_shared<SampleBuffer>(*flt);
    i16->ConvertToInt16();
    EXPECT_TRUE(i16->isInt16());
    EXPECT_EQ(i16->frames(), flt->frames());
    Mixer a(48000, 2), b(48000, 2);
    a.PlayOneShot(a.AddChannel(), flt, 0.5f);
    b.PlayOneShot(b.AddChannel(), i16, 0.5f);
    // The clip makes 9600 output frames, so 10000 cover its end as well.
    const auto x = a.MixFrames(10000), y = b.MixFrames(10000);
    // One 16-bit step is about 0.00003, so the rounding stays well inside the tolerance.
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(x[i], y[i], 1e-4) << i;
}

TEST(Mixer, ChannelLayoutsMapOntoTheOutput) {
    // Mono clips feed both stereo channels; stereo clips are averaged into a mono output.
    Mixer stereo(48000, 2);
    auto a = stereo.AddChannel();
    stereo.PlayOneShot(a, Constant(0.3f, 100));
    auto out = stereo.MixFrames(10);
    EXPECT_NEAR(out[0], 0.3f, 1e-6);
    EXPECT_NEAR(out[1], 0.3f, 1e-6);

    auto lr = std::make_shared<SampleBuffer>(100, 2, 48000);
    for (size_t i = 0; i < 100; ++i)
        lr->frame(i)[0] = 0.6f, lr->frame(i)[1] = 0.2f;
    Mixer mono(48000, 1);
    auto b = mono.AddChannel();
    mono.PlayOneShot(b, lr);
    // The average (0.6 + 0.2) / 2 is 0.4; a plain sum would give 0.8.
    EXPECT_NEAR(mono.MixFrames(10)[5], 0.4f, 1e-6);
}

TEST(Mixer, StopEndsMainClipAndOneShotsAndTheMixIsLimited) {
    Mixer m(48000, 1);
    std::vector<Mixer::ChannelId> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(m.AddChannel());
        m.SetClip(ids.back(), Constant(0.5f, 48000));
        m.Play(ids.back());
        m.PlayOneShot(ids.back(), Constant(0.5f, 48000));
    }
    // Each channel adds 0.5 from its clip and 0.5 from its one-shot, so the sum before limiting is
    // 4.
    EXPECT_FLOAT_EQ(Peak(m.MixFrames(100)), 1.0f);  // 4 × 1.0 clamps to 1
    for (auto id : ids)
        m.Stop(id);
    for (auto id : ids)
        EXPECT_FALSE(m.IsPlaying(id));
    // The clips had 47900 frames left, so this silence can only come from Stop.
    EXPECT_EQ(Peak(m.MixFrames(100)), 0.0f);
}

TEST(Mixer, PlayWithoutAClipOrUnknownChannelIsHarmless) {
    Mixer m(48000, 2);
    auto ch = m.AddChannel();
    m.Play(ch);
    EXPECT_FALSE(m.IsPlaying(ch));
    m.PlayOneShot(ch, nullptr);
    // A clip with no frames has nothing to play and must be passed over like a null one.
    m.PlayOneShot(ch, std::make_shared<SampleBuffer>(0, 1, 48000));
    EXPECT_FALSE(m.IsPlaying(ch));
    m.RemoveChannel(ch);
    // The id is stale from here on. Calls with it must do nothing, and IsPlaying must answer
    // false.
    m.Play(ch);
    m.SetVolume(ch, 0.5f);
    EXPECT_FALSE(m.IsPlaying(ch));
    EXPECT_EQ(m.channelCount(), 0u);
    // A rate or channel count the mixer doesn't support is refused when it is built, unlike the
    // bad calls above, which are ignored.
    EXPECT_THROW(Mixer(1000, 2), std::invalid_argument);
    EXPECT_THROW(Mixer(48000, 6), std::invalid_argument);
}
