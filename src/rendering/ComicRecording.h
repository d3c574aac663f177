#pragma once
// The recording half of rendering a comic: while it runs, every frame advances game time by exactly 1/30 s
// however long it takes, the window shows frames at 15 a second, and an MP4 recorder at half the screen size
// films the playback camera and hears the music channel (which carries the panel sounds) and, when the comic is
// read aloud, the voice channel, all on one clock.
// Stopping restores free-running time and lets the recorder finish the file; the outcome comes later, on the
// main thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/video/AudioInput.h"
#include "platform/video/CameraInput.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

class ComicRecording {
public:
    static constexpr int FRAME_RATE = 30;
    static constexpr int DISPLAY_FRAME_RATE = 15;
    static constexpr int IDLE_FRAME_RATE = 30;
    // Constant quality under a cap: comic pictures need far less than the cap, which only holds back a picture
    // full of fine detail. The cap is for 640 x 480 and grows with the pixel count of larger videos.
    static constexpr int QUALITY = 18;
    static constexpr int64_t MAX_BIT_RATE = 2500000;
    // AAC at this rate carries music and panel sounds cleanly; the sound is a quarter of a comic video's size.
    static constexpr int64_t AUDIO_BIT_RATE = 112000;
    static constexpr int KEY_FRAME_INTERVAL = 3;  // seconds

    // The recorder settings for a video of `width` x `height` (half the screen when 0) in the mixer's format.
    static video::RecorderSettings Settings(int width = 0, int height = 0, std::filesystem::path output = {});
    // The picture's maximum bit rate at that size.
    static int64_t MaxBitRate(int width, int height);

    // Starts recording `camera` and the sound of `sources` (the music channel first).
    ComicRecording(graphics::Camera* camera, const std::vector<audio::AudioSource*>& sources,
                   video::RecorderSettings settings, video::MP4Recorder::CreatedFn onCreated,
                   video::MP4Recorder::FailedFn onFailed);
    // Stops, if still recording.
    ~ComicRecording();
    ComicRecording(const ComicRecording&) = delete;
    ComicRecording& operator=(const ComicRecording&) = delete;

    // Disposes both inputs and the recorder and gives time back to the frame clock.
    void Stop();
    bool isRecording() const { return mRecording; }
    const std::shared_ptr<video::MP4Recorder>& recorder() const { return mRecorder; }

private:
    std::shared_ptr<video::RecordingClock> mClock;
    std::shared_ptr<video::MP4Recorder> mRecorder;
    engine::Ref<video::CameraInput> mCameraInput;
    std::unique_ptr<video::AudioInput> mAudioInput;
    bool mRecording = false;
};
