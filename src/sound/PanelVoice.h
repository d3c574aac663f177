#pragma once
// Reads a comic's words aloud in playback: it stands beside the sound players of a playback, and at each panel's
// moment the page has it speak the panel's lines, joined into one clip, on the sound manager's voice channel (at
// the recording's level when the playback is recorded). The lines are made on the speech worker ahead of time;
// a panel whose lines are not made yet waits for them (in game time), so the main thread never waits on synthesis.
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/engine/Behaviour.h"
#include "platform/speech/SpeechLine.h"

class PanelVoice : public engine::Behaviour {
public:
    // Seconds of silence between two lines of one panel.
    static constexpr float LINE_GAP = 0.25f;

    struct Spoken {
        bool ready = false;
        audio::ClipData clip;  // null: the panel says nothing
    };

    bool render = false;  // the voice goes into a recording

    // Asks the speech worker for the lines, at the mixer's rate.
    static void Prepare(const std::vector<speech::SpeechLine>& lines);
    // The lines joined in order into one clip, once every one is made.
    static Spoken Join(const std::vector<speech::SpeechLine>& lines);
    // Speaks the clip on the voice channel.
    void Speak(const audio::ClipData& clip) const;
    // A playback that goes (the preview closed mid-sentence) takes its voice with it.
    void OnDestroy() override;
};
