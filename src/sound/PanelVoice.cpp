/*
 * Turns a panel's lines into one clip and hands it to the sound manager. Prepare and Join use the
 * same output sample rate, so Join looks for the lines Prepare asked for. Until Join reports ready
 * its clip is null, and the caller has to ask again later.
 */
#include "sound/PanelVoice.h"

#include <algorithm>

#include "platform/audio/AudioSettings.h"
#include "platform/speech/SpeechService.h"
#include "sound/SoundManager.h"

void PanelVoice::Prepare(const std::vector<speech::SpeechLine>& lines) {
    speech::SpeechService& service = speech::SpeechService::Shared();
    for (const speech::SpeechLine& line : lines)
        service.Prepare(line, audio::AudioSettings::outputSampleRate());
}

PanelVoice::Spoken PanelVoice::Join(const std::vector<speech::SpeechLine>& lines) {
    const int rate = audio::AudioSettings::outputSampleRate();
    speech::SpeechService& service = speech::SpeechService::Shared();
    std::vector<speech::SpeechService::Clip> clips;
    bool ready = true;
    // Every line is looked for, so that each one the cache has let go is asked for again.
    for (const speech::SpeechLine& line : lines) {
        const speech::SpeechService::Result made = service.Find(line, rate);
        ready = ready && made.ready;
        // An empty clip is left out here, so it adds no gap either.
        if (made.clip && made.clip->frames() > 0)
            clips.push_back(made.clip);
    }
    if (!ready)
        return {};
    if (clips.empty())
        return {true, nullptr};
    if (clips.size() == 1)
        return {true, clips.front()};
    const size_t gap = size_t(LINE_GAP * float(rate));
    // Gaps stand only between lines: at 48000 Hz a gap is 12000 frames, and three lines take two
    // of them.
    size_t frames = gap * (clips.size() - 1);
    for (const auto& clip : clips)
        frames += clip->frames();
    auto joined = std::make_shared<audio::SampleBuffer>(frames, 1, rate);
    std::vector<float>& out = joined->samples();
    size_t at = 0;
    for (const auto& clip : clips) {
        // Converted as a copy, because the clip is shared with the speech service.
        audio::SampleBuffer line = *clip;
        line.ConvertToFloat();
        std::copy(line.samples().begin(), line.samples().end(), out.begin() + std::ptrdiff_t(at));
        at += clip->frames() + gap;
    }
    joined->ConvertToInt16();
    return {true, joined};
}

void PanelVoice::Speak(const audio::ClipData& clip) const {
    if (!clip || !SoundManager::IsInstantiated())
        return;
    SoundManager* sound = SoundManager::Instance();
    // A recording uses the speech gain computed for the video, live playback the user's sound
    // volume.
    if (render)
        sound->RenderSpeech(clip);
    else
        sound->PlaySpeech(clip);
}

void PanelVoice::OnDestroy() {
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->StopSpeech();
}
