#pragma once
// How loud a recorded video is, whatever the speaker volume the child set: the music is brought to a bed under the
// panel sounds and the voice, and the panel sounds, each brought to one loudness, to the level that makes the whole
// video as loud as online videos are (-16 LUFS), as far as they can without drowning the music or going past what
// the limiter can hold. The voice that reads the words aloud speaks at a dialogue's loudness, the music ducked under
// it, and speaks up when the panel sounds cannot bring the video to its loudness. Loudness is measured on the clips
// themselves, so a track or a sound that was made louder or softer than the others still takes its place in the mix.
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SampleBuffer.h"

class RecordingLevels {
public:
    static constexpr double MUSIC_LOUDNESS = -19.0;  // LUFS of the music alone
    static constexpr double VIDEO_LOUDNESS = -16.0;  // LUFS of a whole video
    // The loudest moment of a panel sound is at least this far over the music and at most this loud, and this loud
    // when nothing is known of the video.
    static constexpr double SOUND_OVER_MUSIC = 6.0;
    static constexpr double LOUDEST_SOUND = -8.0;
    static constexpr double DEFAULT_SOUND = -11.0;
    // A sharp sound (a click, a knock) is brought up only until its peak passes the limiter's ceiling by this many
    // decibels, so that the limiter takes no more than that off it and it keeps its snap.
    static constexpr double SOUND_HEADROOM = 3.0;
    // LUFS of the voice's lines (a thought's a little less), and how far it may speak up.
    static constexpr double SPEECH_LOUDNESS = -16.0;
    static constexpr double LOUDEST_SPEECH = -13.0;
    // How much softer the music plays while the voice speaks, in decibels (in the app and in videos).
    static constexpr float MUSIC_UNDER_VOICE = -8.0f;

    // The levels of what plays over the music in a video.
    struct Levels {
        double soundLoudness = DEFAULT_SOUND;  // LUFS of a panel sound's loudest moment
        float speechGain = 0;                  // the gain of the voice's clips
    };

    // The gain that brings the track to the music's loudness (1 for no track or a silent one).
    static float MusicGain(const audio::AudioClip* music, int channels);
    // The gain that brings a panel sound's loudest moment to `loudness` LUFS (0 for no sound).
    static float SoundGain(const audio::AudioClip* sound, double loudness, int channels);
    // The gain that brings the voice's lines to `loudness` LUFS.
    static float SpeechGain(double loudness, int channels);
    // The levels that bring a video of `seconds` with this music (nullptr for none), these panel sounds and these
    // spoken panels, each played once, to the video's loudness.
    static Levels ForVideo(const audio::AudioClip* music, std::span<const audio::AudioClip* const> sounds,
                           std::span<const audio::SampleBuffer* const> speech, double seconds, int channels);
};
