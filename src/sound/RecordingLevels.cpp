#include "sound/RecordingLevels.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/RecordingMix.h"

namespace {

using audio::LoudnessMeter;

double Gain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

}  // namespace

float RecordingLevels::MusicGain(const audio::AudioClip* music, int channels) {
    if (!music)
        return 1.0f;
    const double loudness = music->Loudness(channels).integrated;
    return std::isfinite(loudness) ? float(Gain(MUSIC_LOUDNESS - loudness)) : 1.0f;
}

float RecordingLevels::SoundGain(const audio::AudioClip* sound, double loudness, int channels) {
    if (!sound)
        return 0.0f;
    const audio::ClipLoudness& l = sound->Loudness(channels);
    if (!std::isfinite(l.maxMomentary) || l.peak <= 0)
        return 0.0f;
    const double sharpest = Gain(audio::RecordingMix::kCeilingDb + SOUND_HEADROOM) / l.peak;
    return float(std::min(Gain(loudness - l.maxMomentary), sharpest));
}

double RecordingLevels::SoundLoudness(const audio::AudioClip* music, std::span<const audio::AudioClip* const> sounds,
                                      double seconds, int channels) {
    double heard = 0;  // seconds in which panel sounds play (each at least a loudness block long)
    for (const audio::AudioClip* s : sounds) {
        if (s && SoundGain(s, DEFAULT_SOUND, channels) > 0)
            heard += std::max(0.4, double(s->length()));
    }
    if (heard <= 0)
        return DEFAULT_SOUND;
    const bool withMusic = music && std::isfinite(music->Loudness(channels).integrated);
    // The loudness measure leaves out silence: without music only the moments of the sounds count.
    const double span = withMusic ? std::max(seconds, heard) : heard;
    const double bed = withMusic ? LoudnessMeter::Power(MUSIC_LOUDNESS) : 0.0;
    // What the limiter takes off a sound's loud moments does not count.
    const double ceiling = Gain(audio::RecordingMix::kCeilingDb);
    auto videoPower = [&](double loudness) {
        double energy = 0;
        for (const audio::AudioClip* s : sounds) {
            if (s)
                energy += s->Loudness(channels).EnergyUnder(SoundGain(s, loudness, channels), ceiling);
        }
        return bed + energy / span;
    };
    // The video's power rises with the sounds' loudness: the level that meets it is found by halving.
    const double target = LoudnessMeter::Power(VIDEO_LOUDNESS);
    double low = withMusic ? MUSIC_LOUDNESS + SOUND_OVER_MUSIC : VIDEO_LOUDNESS - 6.0, high = LOUDEST_SOUND;
    if (videoPower(high) <= target)
        return high;
    if (videoPower(low) >= target)
        return low;
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (low + high);
        (videoPower(mid) < target ? low : high) = mid;
    }
    return 0.5 * (low + high);
}
