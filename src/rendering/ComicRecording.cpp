/*
 * Builds the recorder's settings from a size and the mixer's format, and runs one recording from
 * constructor to Stop. The constructor puts the engine on fixed time steps, then makes the clock,
 * the recorder and the two inputs, in that order because the inputs are given the other two. Stop
 * gives the frame rates back and takes the inputs down before the recorder they feed.
 */
#include "rendering/ComicRecording.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Screen.h"
#include "platform/video/Mp4Writer.h"

video::RecorderSettings ComicRecording::Settings(int width, int height, std::filesystem::path output) {
    video::RecorderSettings s;
    s.width = width > 0 ? width : graphics::Screen::width() / 2;
    s.height = height > 0 ? height : graphics::Screen::height() / 2;
    s.frameRate = FRAME_RATE;
    s.sampleRate = audio::AudioSettings::outputSampleRate();
    s.channels = static_cast<int>(audio::AudioSettings::speakerMode());
    s.quality = QUALITY;
    s.maxVideoBitRate = MaxBitRate(s.evenWidth(), s.evenHeight());
    // A buffer as large as the cap holds one second of video at the highest rate.
    s.videoBufferBits = s.maxVideoBitRate;
    s.audioBitRate = AUDIO_BIT_RATE;
    s.keyFrameIntervalSeconds = KEY_FRAME_INTERVAL;
    s.outputPath = std::move(output);
    return s;
}

int64_t ComicRecording::MaxBitRate(int width, int height) {
    const double pixels = double(std::max(width, 0)) * double(std::max(height, 0));
    // 1280 x 960 has four times the pixels of 640 x 480 and gets 10,000,000; 320 x 240 stays at
    // 2,500,000, because the factor never drops below 1.
    return std::llround(double(MAX_BIT_RATE) * std::max(1.0, pixels / (640.0 * 480.0)));
}

ComicRecording::ComicRecording(graphics::Camera* camera, const std::vector<audio::AudioSource*>& sources,
                               video::RecorderSettings settings, video::MP4Recorder::CreatedFn onCreated,
                               video::MP4Recorder::FailedFn onFailed) {
    engine::Application::SetTargetFrameRate(DISPLAY_FRAME_RATE);
    engine::Time::SetCaptureFramerate(FRAME_RATE);
    // Which encoder made the videos matters when they look different on another system: said once a run.
    static const bool told = (engine::Debug::Log("H.264 encoder: " + video::Mp4Writer::H264EncoderName()), true);
    (void)told;
    mClock = std::make_shared<video::RecordingClock>();
    mRecorder = video::MP4Recorder::Start(std::move(settings), std::move(onCreated), std::move(onFailed));
    mCameraInput = video::CameraInput::Create(mRecorder, camera, mClock);
    mAudioInput = std::make_unique<video::AudioInput>(mRecorder, sources, mClock);
    mRecording = true;
}

ComicRecording::~ComicRecording() {
    Stop();
}

void ComicRecording::Stop() {
    if (!mRecording)
        return;
    // Cleared first, so the destructor's call after an explicit Stop returns at once and nothing
    // is disposed twice.
    mRecording = false;
    engine::Application::SetTargetFrameRate(IDLE_FRAME_RATE);
    if (video::CameraInput* input = mCameraInput)
        input->Dispose();
    if (mAudioInput)
        mAudioInput->Dispose();
    mRecorder->Dispose();
    engine::Time::SetCaptureFramerate(0);
}
