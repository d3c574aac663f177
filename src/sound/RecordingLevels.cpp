#include "sound/RecordingLevels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/RecordingMix.h"
#include "platform/speech/SpeechSynthesizer.h"

namespace {

using audio::LoudnessMeter;

double Gain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

// The value in [low, high] at which `rising` reaches `target`, found by halving (an end when it never does).
double Solve(double low, double high, double target, const std::function<double(double)>& rising) {
    if (rising(high) <= target)
        return high;
    if (rising(low) >= target)
        return low;
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (low + high);
        (rising(mid) < target ? low : high) = mid;
    }
    return 0.5 * (low + high);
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

float RecordingLevels::SpeechGain(double loudness, int channels) {
    // Every line is made at one loudness as one channel; played into more, each adds its power.
    const double line = speech::SpeechSynthesizer::LINE_LOUDNESS + 10.0 * std::log10(std::max(channels, 1));
    return float(Gain(loudness - line));
}

RecordingLevels::Levels RecordingLevels::ForVideo(const audio::AudioClip* music,
                                                  std::span<const audio::AudioClip* const> sounds,
                                                  std::span<const audio::SampleBuffer* const> speech, double seconds,
                                                  int channels) {
    Levels levels;
    double heard = 0;  // seconds in which panel sounds play (each at least a loudness block long) or the voice speaks
    for (const audio::AudioClip* s : sounds) {
        if (s && SoundGain(s, DEFAULT_SOUND, channels) > 0)
            heard += std::max(0.4, double(s->length()));
    }
    const bool withSounds = heard > 0;
    double spoken = 0;
    std::vector<audio::ClipLoudness> voice;
    for (const audio::SampleBuffer* s : speech) {
        if (s && s->frames() > 0) {
            spoken += s->lengthSeconds();
            voice.push_back(audio::ClipLoudness::Measure(*s, channels));
        }
    }
    heard += spoken;
    if (spoken > 0)
        levels.speechGain = SpeechGain(SPEECH_LOUDNESS, channels);
    if (heard <= 0)
        return levels;
    const bool withMusic = music && std::isfinite(music->Loudness(channels).integrated);
    // The loudness measure leaves out silence: without music only the moments of the sounds and the voice count.
    const double span = withMusic ? std::max(seconds, heard) : heard;
    // The music is ducked while the voice speaks.
    const double ducked = std::min(1.0, spoken / span) * (1.0 - Gain(2.0 * MUSIC_UNDER_VOICE));
    const double bed = withMusic ? LoudnessMeter::Power(MUSIC_LOUDNESS) * (1.0 - ducked) : 0.0;
    // What the limiter takes off the loud moments does not count.
    const double ceiling = Gain(audio::RecordingMix::kCeilingDb);
    auto soundEnergy = [&](double loudness) {
        double energy = 0;
        for (const audio::AudioClip* s : sounds) {
            if (s)
                energy += s->Loudness(channels).EnergyUnder(SoundGain(s, loudness, channels), ceiling);
        }
        return energy;
    };
    auto speechEnergy = [&](double gain) {
        double energy = 0;
        for (const audio::ClipLoudness& line : voice)
            energy += line.EnergyUnder(gain, ceiling);
        return energy;
    };
    // The video's power rises with the sounds' loudness, and then with the voice's.
    const double target = LoudnessMeter::Power(VIDEO_LOUDNESS);
    const double speaking = speechEnergy(levels.speechGain);
    if (withSounds) {
        const double low = withMusic ? MUSIC_LOUDNESS + SOUND_OVER_MUSIC : VIDEO_LOUDNESS - 6.0;
        levels.soundLoudness =
            Solve(low, LOUDEST_SOUND, target, [&](double l) { return bed + (soundEnergy(l) + speaking) / span; });
    }
    if (spoken > 0) {
        const double sounding = withSounds ? soundEnergy(levels.soundLoudness) : 0.0;
        const double louder = Solve(SPEECH_LOUDNESS, LOUDEST_SPEECH, target, [&](double l) {
            return bed + (sounding + speechEnergy(SpeechGain(l, channels))) / span;
        });
        levels.speechGain = SpeechGain(louder, channels);
    }
    return levels;
}
