#pragma once
// Shared by the video tests: a fixture with a listener at the fixed capture step, a tone, a solid camera, the
// recorder settings for a file in the test's folder, and what libavformat says about a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/video/AudioInput.h"
#include "platform/video/CameraInput.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"
#include "platform/video/VideoDecoder.h"
#include "support/EngineTest.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace videotest {

using namespace video;
using engine::GameObject;

// What libavformat says about a file's streams.
struct Probe {
    AVCodecID video = AV_CODEC_ID_NONE, audio = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    double fps = 0, duration = 0;
    int64_t frames = 0;  // pictures of the video stream, as its index counts them
    int sampleRate = 0, channels = 0;
};

inline Probe ProbeFile(const std::filesystem::path& file) {
    Probe p;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0)
        return p;
    avformat_find_stream_info(fmt, nullptr);
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream* s = fmt->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            p.video = s->codecpar->codec_id;
            p.width = s->codecpar->width;
            p.height = s->codecpar->height;
            p.fps = av_q2d(s->avg_frame_rate);
            p.frames = s->nb_frames;
        } else if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            p.audio = s->codecpar->codec_id;
            p.sampleRate = s->codecpar->sample_rate;
            p.channels = s->codecpar->ch_layout.nb_channels;
        }
    }
    p.duration = double(fmt->duration) / AV_TIME_BASE;
    avformat_close_input(&fmt);
    return p;
}

// Whether the file's index (moov) comes before its media data (mdat).
inline bool IndexFirst(const std::filesystem::path& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    std::vector<char> head(1 << 16);
    size_t n = f ? std::fread(head.data(), 1, head.size(), f) : 0;
    if (f)
        std::fclose(f);
    std::string s(head.data(), n);
    auto moov = s.find("moov"), mdat = s.find("mdat");
    return moov != std::string::npos && (mdat == std::string::npos || moov < mdat);
}

class VideoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetCaptureFramerate(30);
        GameObject::Create("Ears")->AddComponent<audio::AudioListener>();
    }

    // A looping sine tone on a new audio source.
    audio::AudioSource* Tone(float hz) {
        const int rate = audio::AudioSettings::outputSampleRate();
        auto* clip = audio::AudioClip::Create("tone", rate, 1, rate);
        std::vector<float> data(size_t(clip->samples()));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = 0.5f * std::sin(2.0 * M_PI * hz * double(i) / rate);
        clip->SetData(std::span<const float>(data), 0);
        auto* source = GameObject::Create("Music")->AddComponent<audio::AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        return source;
    }

    graphics::Camera* SolidCamera(engine::Color color) {
        auto* camera = GameObject::Create("RenderCamera")->AddComponent<graphics::Camera>();
        camera->backgroundColor = color;
        return camera;
    }

    RecorderSettings Settings(int w, int h) {
        RecorderSettings s;
        s.width = w;
        s.height = h;
        s.sampleRate = audio::AudioSettings::outputSampleRate();
        s.channels = int(audio::AudioSettings::speakerMode());
        s.outputPath = dataDir / "out.mp4";
        return s;
    }

    // Waits for the outcome and delivers it in the next frame.
    void Finish(MP4Recorder& r) {
        r.Dispose();
        r.WaitForCompletion();
        Frame();
    }

    // A file of `frames` solid pictures with a tone, committed straight to a recorder.
    std::filesystem::path RecordSolid(int frames, uint32_t argb = 0xff3060c0u) {
        const RecorderSettings s = Settings(160, 120);
        auto recorder = MP4Recorder::Start(s, [&](const std::string& p) { created = p; });
        std::vector<uint32_t> picture(160 * 120, argb);
        const size_t perFrame = size_t(s.sampleRate / 30);
        std::vector<float> tone(perFrame * size_t(s.channels));
        for (int f = 0; f < frames; ++f) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] =
                    0.4f * float(std::sin(2.0 * M_PI * 330.0 * double(f * perFrame + i / s.channels) / s.sampleRate));
            recorder->CommitFrame(picture.data(), 160, 120, 160 * 4, f / 30.0);
            recorder->CommitSamples(tone, f / 30.0);
        }
        Finish(*recorder);
        return created.value_or("");
    }

    // The names in the test's folder, sorted.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<std::string> created, failed;
};

}  // namespace videotest
