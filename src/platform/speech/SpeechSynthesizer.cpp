/*
 * Turns one line of text into a mono 16-bit clip at the rate asked for. Synthesize picks the
 * voice, lets eSpeak NG hand its samples to OnSynthesis, cuts the silent ends, resamples, and
 * scales the result to a common loudness under a peak limit. The constructor starts eSpeak NG for
 * the whole process; if that fails, the object stays usable but makes no clips, and the reason is
 * in mError.
 */
#include "platform/speech/SpeechSynthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/audio/LoudnessMeter.h"

namespace speech {

namespace {

// The destructor does not clear this, so a second synthesizer throws even after the first is gone.
std::atomic<bool> gStarted{false};

// Samples quieter than this (-54 dBFS) at either end of a line are the voice's silence.
constexpr float kSilence = 0.002f;
constexpr double kEdgeSeconds = 0.01;  // kept before the first sound and after the last
constexpr double kFadeSeconds = 0.03;  // the fade at the end of a line that was cut
constexpr float kPeak = 0.89f;         // -1 dBFS: the loudest sample a line may have

// What one synthesis collects from eSpeak NG's callback.
struct Collected {
    std::vector<int16_t> samples;
    size_t maxSamples = 0;
    std::chrono::steady_clock::time_point deadline;
    bool cut = false;
};

// Gets its Collected through the user pointer given to espeak_ng_Synthesize. A block is added
// whole before the limits are tested, so the samples can run past maxSamples by part of a block.
int OnSynthesis(short* wav, int count, espeak_EVENT* events) {
    auto* collected = events ? static_cast<Collected*>(events->user_data) : nullptr;
    if (!collected)
        return 0;
    if (wav && count > 0)
        collected->samples.insert(collected->samples.end(), wav, wav + count);
    // Returning 1 ends the synthesis: a line is bounded in length and in the time it takes.
    if (collected->samples.size() >= collected->maxSamples || std::chrono::steady_clock::now() > collected->deadline) {
        collected->cut = true;
        return 1;
    }
    return 0;
}

std::string Message(espeak_ng_STATUS status) {
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

// `in` at `fromRate` as float samples at `toRate`.
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty())
        return in;
    SwrContext* swr = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    std::vector<float> out;
    // A resampler that cannot start gives an empty result, which Synthesize turns into no clip.
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, toRate, &mono, AV_SAMPLE_FMT_FLT, fromRate, 0, nullptr) <
            0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return out;
    }
    out.resize(size_t(swr_get_out_samples(swr, int(in.size()))) + 64);
    const auto* from = reinterpret_cast<const uint8_t*>(in.data());
    auto* to = reinterpret_cast<uint8_t*>(out.data());
    int made = swr_convert(swr, &to, int(out.size()), &from, int(in.size()));
    if (made >= 0) {
        // What the filter still holds.
        to = reinterpret_cast<uint8_t*>(out.data() + made);
        // A null input drains the samples the resampler holds back; without this call the end of
        // the line would be missing. They go in right after the first `made` samples.
        const int rest = swr_convert(swr, &to, int(out.size()) - made, nullptr, 0);
        made += std::max(rest, 0);
    }
    out.resize(size_t(std::max(made, 0)));
    swr_free(&swr);
    return out;
}

}  // namespace

// Only the first two letters count, so "fr-CA" reads as "fr", and the match is case-sensitive. A
// thought keeps the language's voice but is slower, lower and scaled by THOUGHT_GAIN.
SpeechSynthesizer::VoiceSettings SpeechSynthesizer::Settings(std::string_view language, Voice voice) {
    const std::string_view code = language.substr(0, 2);
    VoiceSettings s;
    s.name = code == "fr" ? "fr+f3" : code == "ko" ? "ko+f3" : "en+f3";
    s.rate = 115;
    s.pitch = 62;
    s.range = 60;
    s.gain = 1.0f;
    if (voice == Voice::Thought) {
        s.rate = 100;
        s.pitch = 58;
        s.gain = THOUGHT_GAIN;
    }
    return s;
}

SpeechSynthesizer::SpeechSynthesizer() {
    // The exchange is atomic, so of two threads that get here together only one goes on.
    if (gStarted.exchange(true))
        throw std::logic_error(
            "SpeechSynthesizer: eSpeak NG has been started in this process already and cannot start twice; use "
            "the one synthesizer (SpeechService::Shared's)");
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    // In synchronous mode espeak_ng_Synthesize returns only after its last callback, which is why
    // Synthesize can keep Collected on its stack.
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        mError = "eSpeak NG could not start (" + Message(status) + "); is the espeak-ng-data package installed?";
        return;
    }
    espeak_SetSynthCallback(&OnSynthesis);
    mRate = espeak_ng_GetSampleRate();
    mOk = mRate > 0;
    if (!mOk)
        mError = "eSpeak NG reports no output rate";
}

SpeechSynthesizer::~SpeechSynthesizer() {
    espeak_ng_Terminate();
}

std::string SpeechSynthesizer::LibraryVersion() {
    const char* data = nullptr;
    const char* version = espeak_Info(&data);
    return version ? version : "";
}

// The voice is set only when its name changes, and a failure clears mVoice so that the next call
// tries again. The parameters are set on each call because speech and thought share a voice: going
// from one to the other in English keeps "en+f3" but takes the rate from 115 to 100.
bool SpeechSynthesizer::Select(const VoiceSettings& settings) {
    if (mVoice != settings.name) {
        if (espeak_ng_SetVoiceByName(settings.name.c_str()) != ENS_OK) {
            mVoice.clear();
            return false;
        }
        mVoice = settings.name;
    }
    espeak_ng_SetParameter(espeakRATE, settings.rate, 0);
    espeak_ng_SetParameter(espeakPITCH, settings.pitch, 0);
    espeak_ng_SetParameter(espeakRANGE, settings.range, 0);
    espeak_ng_SetParameter(espeakVOLUME, 100, 0);
    return true;
}

std::shared_ptr<audio::SampleBuffer> SpeechSynthesizer::Synthesize(std::string_view text, std::string_view language,
                                                                   Voice voice, int sampleRate) {
    const VoiceSettings settings = Settings(language, voice);
    if (!mOk || text.empty() || !Select(settings))
        return nullptr;
    Collected collected;
    // Counted at eSpeak NG's own rate, since the limit applies before resampling.
    collected.maxSamples = size_t(MAX_LINE_SECONDS * mRate);
    collected.deadline = std::chrono::steady_clock::now() + MAX_SYNTHESIS_TIME;
    // A string_view need not end in a null character; the copy does, and the size passed below
    // includes it.
    const std::string words(text);
    espeak_ng_Synthesize(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collected);

    // The sound between the silent ends.
    const std::vector<int16_t>& raw = collected.samples;
    // The threshold falls at 65.5 steps of the 16-bit scale, so a sample of 65 is silence and one
    // of 66 is sound.
    const auto loud = [](int16_t s) { return std::abs(s / 32768.0f) >= kSilence; };
    const auto first = std::find_if(raw.begin(), raw.end(), loud);
    if (first == raw.end())
        return nullptr;
    // The base of the reverse iterator is one past the last loud sample, so it serves as an
    // exclusive end.
    const auto last = std::find_if(raw.rbegin(), raw.rend(), loud).base();
    // At 22,050 Hz this is 220 samples, which keep a little of an onset or ending too soft to
    // count as sound.
    const auto edge = std::ptrdiff_t(kEdgeSeconds * mRate);
    const auto from = std::max(raw.begin(), first - edge), to = std::min(raw.end(), last + edge);
    std::vector<float> spoken(size_t(to - from));
    std::transform(from, to, spoken.begin(), [](int16_t s) { return s / 32768.0f; });
    spoken = Resample(spoken, mRate, sampleRate);
    if (spoken.empty())
        return nullptr;

    audio::LoudnessMeter meter(sampleRate, 1);
    meter.Add(spoken);
    meter.Pad();
    const double loudness = meter.Integrated();
    float peak = 0;
    for (float s : spoken)
        peak = std::max(peak, std::fabs(s));
    // A line with no measurable loudness or no peak gives no clip, which also keeps the division
    // by the peak below valid.
    if (!std::isfinite(loudness) || peak <= 0)
        return nullptr;
    const float gain = std::min(float(std::pow(10.0, (LINE_LOUDNESS - loudness) / 20.0)), kPeak / peak) * settings.gain;
    const size_t fade = collected.cut ? std::min(spoken.size(), size_t(kFadeSeconds * sampleRate)) : 0;
    for (size_t i = 0; i < spoken.size(); ++i) {
        const size_t left = spoken.size() - i;
        // At 48,000 Hz the fade spans 1,440 samples, from full gain down to 1/1440 of it on the
        // last. In a line that was not cut, fade is 0 and `left` is at least 1, so the division is
        // not reached.
        spoken[i] *= left <= fade ? gain * float(left) / float(fade) : gain;
    }
    auto clip = std::make_shared<audio::SampleBuffer>(spoken.size(), 1, sampleRate);
    clip->samples() = std::move(spoken);
    clip->ConvertToInt16();
    return clip;
}

}  // namespace speech
