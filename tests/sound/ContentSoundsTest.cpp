// The sound content: one clip per panel sound and per music track, each meeting the level rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "comic/ContentCatalogues.h"
#include "comic/EComicMusic.h"
#include "comic/EPanelSound.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/engine/Enum.h"

namespace fs = std::filesystem;
using audio::SampleBuffer;

namespace {

const fs::path kContent = QCM_CONTENT_DIR;
// One decibel below full scale as a linear amplitude: 10^(-1/20) is about 0.891, which a peak must
// stay under.
const float kMinus1dB = std::pow(10.0f, -1.0f / 20.0f);

// The clip file for a resource path, trying the loader's extensions in order.
fs::path FileFor(const std::string& resourcePath) {
    // The extensions' order decides when two files share a name: the first regular file found is
    // returned, and an empty path means there was none.
    for (const auto& ext : audio::ClipDecoder::Extensions()) {
        fs::path f = kContent / (resourcePath + ext);
        if (fs::is_regular_file(f))
            return f;
    }
    return {};
}

// Records the failure itself and returns null, so a caller can skip this clip and still check the
// rest.
std::shared_ptr<SampleBuffer> Render(const std::string& resourcePath) {
    const fs::path file = FileFor(resourcePath);
    if (file.empty()) {
        ADD_FAILURE() << "no clip file for " << resourcePath;
        return nullptr;
    }
    std::string error;
    auto b = audio::ClipDecoder::DecodeFile(file, error);
    EXPECT_TRUE(b) << error;
    return b;
}

// from and to count frames, while the samples are interleaved, hence the multiplication by the
// channel count: in stereo, frames 0 to 1 are samples 0 and 1. The end is exclusive and is cut at
// the buffer's length, and an empty range gives 0.
float MaxAbs(const SampleBuffer& b, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from * b.channels(); i < to * b.channels() && i < b.sampleCount(); ++i)
        m = std::max(m, std::fabs(b.Sample(i)));
    return m;
}

// Averages over all channels together, to show a constant offset from zero. The sum is kept in
// double so that long clips don't lose small samples, and the buffer must hold at least one
// sample.
double MeanOf(const SampleBuffer& b) {
    double s = 0;
    for (size_t i = 0; i < b.sampleCount(); ++i)
        s += b.Sample(i);
    return s / static_cast<double>(b.sampleCount());
}

// A coarse description of a sound: its length, its pitchiness and the shape of its loudness.
struct Fingerprint {
    double seconds = 0, crossingsPerSecond = 0;
    std::array<double, 8> envelope{};
};

Fingerprint FingerprintOf(const SampleBuffer& b) {
    Fingerprint f;
    f.seconds = b.lengthSeconds();
    const size_t n = b.frames();
    int crossings = 0;
    // Counts sign changes on the first channel only. Zero counts as positive, so -0.1, 0, 0.2 is
    // one crossing, not two.
    for (size_t i = 1; i < n; ++i)
        crossings += (b.frame(i - 1)[0] < 0) != (b.frame(i)[0] < 0);
    f.crossingsPerSecond = crossings / f.seconds;
    double top = 0;
    for (size_t k = 0; k < f.envelope.size(); ++k) {
        double s = 0;
        // Multiplying before dividing leaves no gap or overlap between slices: 100 frames split at
        // 0, 12, 25, 37, 50, 62, 75, 87 and 100.
        const size_t a = n * k / f.envelope.size(), e = n * (k + 1) / f.envelope.size();
        for (size_t i = a; i < e; ++i)
            s += double(b.frame(i)[0]) * b.frame(i)[0];
        // With fewer than eight frames some slices are empty, and the floor of 1 keeps them from
        // dividing by zero.
        f.envelope[k] = std::sqrt(s / double(std::max<size_t>(1, e - a)));
        top = std::max(top, f.envelope[k]);
    }
    // Scaling the loudest slice to 1 makes two clips that differ only in volume look alike. A
    // silent clip keeps its zeros.
    for (double& v : f.envelope)
        v /= top > 0 ? top : 1;
    return f;
}

// One clear difference in length, pitchiness or envelope is enough to tell two sounds apart. The
// crossing tolerance is 3% of the first sound's rate, so 1000 and 1025 a second match but 1000 and
// 1035 don't; the floor of 1.0 keeps the tolerance above zero for a sound without crossings.
bool LookAlike(const Fingerprint& a, const Fingerprint& b) {
    if (std::fabs(a.seconds - b.seconds) > 0.01)
        return false;
    if (std::fabs(a.crossingsPerSecond - b.crossingsPerSecond) > 0.03 * std::max(a.crossingsPerSecond, 1.0))
        return false;
    for (size_t k = 0; k < a.envelope.size(); ++k)
        if (std::fabs(a.envelope[k] - b.envelope[k]) > 0.05)
            return false;
    return true;
}

}  // namespace

TEST(ContentSounds, EveryPanelSoundIsAShortCleanDistinctEffect) {
    // Holds the sounds checked so far. Comparing each new one with these covers each pair once.
    std::map<std::string, Fingerprint> prints;
    for (EPanelSound sound : engine::Enum<EPanelSound>::Values()) {
        if (sound == EPanelSound::None)
            continue;
        const std::string name = engine::Enum<EPanelSound>::Name(sound);
        SCOPED_TRACE(name);
        auto b = Render("sounds/" + name);
        if (!b)
            continue;
        EXPECT_GE(b->lengthSeconds(), 0.2);
        EXPECT_LE(b->lengthSeconds(), 2.0);
        EXPECT_LT(b->Peak(), kMinus1dB);
        EXPECT_GT(b->Peak(), 0.1f);
        EXPECT_LT(std::fabs(MeanOf(*b)), 1e-3);
        // Edges fade from and to silence: a quarter millisecond in, the sound has barely begun.
        const size_t ms = static_cast<size_t>(b->sampleRate() / 1000);
        // At 44100 Hz ms is 44, so these checks cover the first frame alone, then the first 11
        // frames, then the last 220.
        EXPECT_LT(MaxAbs(*b, 0, 1), 0.01f) << "starts with a click";
        EXPECT_LT(MaxAbs(*b, 0, ms / 4), 0.1f) << "starts with a click";
        EXPECT_LT(MaxAbs(*b, b->frames() - 5 * ms, b->frames()), 0.05f) << "ends with a click";
        const Fingerprint f = FingerprintOf(*b);
        for (const auto& [other, print] : prints)
            EXPECT_FALSE(LookAlike(f, print)) << "sounds like " << other;
        prints.emplace(name, f);
    }
    // None has no clip, hence the minus one. A clip that was missing or failed to decode leaves
    // the map short here too.
    EXPECT_EQ(prints.size(), engine::Enum<EPanelSound>::Count() - 1);
}

TEST(ContentSounds, EveryMusicTrackLoopsCleanly) {
    for (EComicMusic music : engine::Enum<EComicMusic>::Values()) {
        if (music == EComicMusic::None)
            continue;
        const std::string name = engine::Enum<EComicMusic>::Name(music);
        SCOPED_TRACE(name);
        auto b = Render("music/" + name);
        if (!b)
            continue;
        EXPECT_GE(b->lengthSeconds(), 30.0);
        EXPECT_LE(b->lengthSeconds(), 60.0);
        EXPECT_LT(b->Peak(), kMinus1dB);
        EXPECT_LT(std::fabs(MeanOf(*b)), 1e-3);
        // The step from the last frame back to the first is no larger than the music's own steps.
        const size_t ch = static_cast<size_t>(b->channels()), n = b->sampleCount();
        float maxStep = 0;
        // Going back by the channel count compares a sample with the previous one of the same
        // channel, never left with right.
        for (size_t i = ch; i < n; ++i)
            maxStep = std::max(maxStep, std::fabs(b->Sample(i) - b->Sample(i - ch)));
        // Pairs each channel's first sample with its last: for ten stereo samples, 0 with 8 and 1
        // with 9.
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LE(std::fabs(b->Sample(c) - b->Sample(n - ch + c)), maxStep);
    }
}

TEST(ContentSounds, CataloguePathsNameExistingClips) {
    const ContentCatalogues catalogues = ContentCatalogues::Load(kContent);
    for (EPanelSound sound : engine::Enum<EPanelSound>::Values()) {
        const PanelSound& record = (*catalogues.sounds)[sound];
        // A record may have no path, as None is among the values here. For the others only the
        // file's existence is checked, without decoding it.
        if (!record.clipString.empty()) {
            EXPECT_FALSE(FileFor(record.clipString).empty()) << record.clipString;
        }
    }
    for (EComicMusic music : engine::Enum<EComicMusic>::Values()) {
        const ComicMusic& record = (*catalogues.music)[music];
        if (!record.soundFile.empty()) {
            EXPECT_FALSE(FileFor(record.soundFile).empty()) << record.soundFile;
        }
    }
}
