// Export speed and memory: a comic-like playback of 13 panels on 4 pages (1280 x 720 photos through the panel
// filter, three stickers and two bubbles each, looping music and a sound at every panel) filmed by a travelling
// camera for about 20 s and recorded to MP4 at 640 x 480. Prints, in one run:
//   - the playback's own frame time (world step and camera drawing, no recorder);
//   - the export's speed as a multiple of real time (goal: at least 10x on 2 cores);
//   - the export's time over the time x264 alone needs for the same frames with the same settings (goal: at
//     most 1.3x), the baseline encoding the captured frames again with the encoder only;
//   - the peak memory while exporting (goal: under 400 MB).
// Run it on two cores: `taskset -c 0,1 build/bench/bench_export`. Exit status 1 when a goal is missed.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/Texture2D.h"
#include "platform/video/AudioInput.h"
#include "platform/video/CameraInput.h"
#include "platform/video/FrameConverter.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/Mp4Writer.h"
#include "platform/video/RecordingClock.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using engine::Color;
using engine::Color32;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 480, kFps = 30;
constexpr float kMove = 0.5f, kHold = 1.0f;  // seconds of travel to a panel and of reading it

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of all threads so far (user and system), which a busy machine changes less than wall time.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

graphics::Texture2D* Photo(int seed) {
    auto* t = engine::Object::New<graphics::Texture2D>(1280, 720, graphics::TextureFormat::RGB24);
    Color32* px = t->mutableData();
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const float d = std::hypot(x - 640.0f - seed * 20, y - 360.0f) / 260.0f;
            const uint8_t grain = uint8_t((x * 7 + y * 13 + seed * 31) % 23);
            px[y * 1280 + x] = d < 1 ? Color32(uint8_t(200 - seed * 9 + grain), uint8_t(60 + x % 50), 40)
                                     : Color32(uint8_t(x / 6 + grain), uint8_t(120 + y / 8), uint8_t(150 + seed * 5));
        }
    }
    t->Apply();
    return t;
}

// The stand-in comic: pages stacked downwards, each 1600 x 1200 world units, with the panels of four layouts.
struct Comic {
    struct Panel {
        engine::Rect rect;
        graphics::Texture2D* photo;
        graphics::Material* material;
        std::vector<graphics::TextLayout> texts{2};
    };
    std::vector<Panel> panels;
    graphics::Sprite* sticker = nullptr;
    graphics::TextStyle style;

    Comic() {
        const std::vector<std::vector<engine::Rect>> layouts = {
            {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}},
            {{0, 0.5f, 1, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}},
            {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}},
            {{0, 0.5f, 1, 0.5f}, {0, 0, 1, 0.5f}}};
        for (size_t page = 0; page < layouts.size(); ++page) {
            for (const engine::Rect& r : layouts[page]) {
                const float x = r.x * 1600 + 20, y = -float(page) * 1240 + r.y * 1200 + 20;
                Panel p;
                p.rect = {x, y, r.width * 1600 - 40, r.height * 1200 - 40};
                p.photo = Photo(int(panels.size()));
                p.material = engine::Object::New<graphics::Material>(graphics::Shader::kPanelFilter);
                p.material->SetColor("_ColorMult", Color(1, 0.9f, 0.8f));
                p.material->SetColor("_ColorMultGradient", Color(0.8f, 0.8f, 1));
                p.material->SetFloat("_VignetteStrength", 0.6f);
                p.material->SetFloat("_VignettePow", 2);
                p.material->SetFloat("_Scale", 1);
                panels.push_back(std::move(p));
            }
        }
        auto* tex = engine::Object::New<graphics::Texture2D>(256, 256);
        for (int i = 0; i < 256 * 256; ++i) {
            const int x = i % 256 - 128, y = i / 256 - 128;
            tex->mutableData()[i] = x * x + y * y < 120 * 120 ? Color32(250, 200, 30, 255) : Color32(0, 0, 0, 0);
        }
        tex->Apply();
        sticker = graphics::Sprite::Create(tex, {0, 0, 256, 256});
        style.fontSize = 40;
        style.alignment = graphics::TextAnchor::MiddleCenter;
    }

    void Draw(graphics::Painter& p) {
        p.SetTransform({});
        for (size_t i = 0; i < panels.size(); ++i) {
            Panel& panel = panels[i];
            const engine::Rect& r = panel.rect;
            p.FillRoundedRect({r.x - 8, r.y - 8, r.width + 16, r.height + 16}, 18, Color::white());
            p.PushClipRoundedRect(r, 14);
            const float photoWidth = r.height * 16 / 9;
            p.DrawTexture(panel.photo, {r.x + (r.width - photoWidth) / 2, r.y, photoWidth, r.height}, {0, 0, 1, 1},
                          Color::white(), panel.material);
            p.PopClip();
            for (int k = 0; k < 3; ++k) {
                p.SetTransform(engine::Matrix2D::TRS({r.x + 90 + k * 120.0f, r.y + 100}, 15.0f * float(i + k), {1, 1}));
                p.DrawSprite(sticker, {-55, -55, 110, 110}, Color::white());
            }
            p.SetTransform({});
            for (int k = 0; k < 2; ++k) {
                const engine::Rect bubble{r.x + 30, r.y + r.height - 130 - k * 140.0f, 420, 110};
                p.FillRoundedRect(bubble, 50, Color::white());
                style.text = k == 0 ? "Look out, a dragon!" : "Panel " + std::to_string(i + 1);
                p.DrawText(panel.texts[size_t(k)], bubble);
                panel.texts[size_t(k)].Update(style, {bubble.width, bubble.height});
            }
        }
    }

    double duration() const { return double(panels.size()) * (kMove + kHold); }

    // Where the camera looks at `t` seconds: travelling to a panel, then holding on it.
    void Place(graphics::Camera& camera, double t) const {
        const size_t n = panels.size();
        const size_t i = std::min(n - 1, size_t(t / (kMove + kHold)));
        const double into = t - double(i) * (kMove + kHold);
        auto centre = [&](size_t k) {
            const engine::Rect& r = panels[k].rect;
            return engine::Vector3{r.x + r.width / 2, r.y + r.height / 2, -10};
        };
        auto size = [&](size_t k) {
            const engine::Rect& r = panels[k].rect;
            return std::max(r.height, r.width * kHeight / kWidth) * 0.55f;
        };
        const float blend = i == 0 ? 1.0f : float(std::min(1.0, into / kMove));
        const engine::Vector3 from = centre(i == 0 ? 0 : i - 1), to = centre(i);
        camera.transform()->SetPosition(from + (to - from) * blend);
        camera.orthographicSize = size(i == 0 ? 0 : i - 1) + (size(i) - size(i == 0 ? 0 : i - 1)) * blend;
    }
};

// Music: three chords over a bass, four seconds, looped.
audio::AudioClip* Music(int rate) {
    const int frames = rate * 4;
    auto* clip = audio::AudioClip::Create("music", frames, 2, rate);
    std::vector<float> data(size_t(frames) * 2);
    const double chords[3][3] = {{261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {196.0, 246.9, 293.7}};
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const auto& c = chords[(i * 3 / frames) % 3];
        double v = 0.3 * std::sin(2 * M_PI * c[0] / 2 * t);
        for (double f : c)
            v += 0.15 * std::sin(2 * M_PI * f * t);
        data[size_t(i) * 2] = data[size_t(i) * 2 + 1] = float(v * 0.6);
    }
    clip->SetData(std::span<const float>(data), 0);
    return clip;
}

// A panel sound: a falling whistle.
audio::AudioClip* Whoosh(int rate) {
    const int frames = rate / 2;
    auto* clip = audio::AudioClip::Create("whoosh", frames, 1, rate);
    std::vector<float> data(static_cast<size_t>(frames));
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        phase += 2 * M_PI * (1200.0 - 900.0 * i / frames) / rate;
        data[size_t(i)] = float(0.5 * std::sin(phase) * (1.0 - double(i) / frames));
    }
    clip->SetData(std::span<const float>(data), 0);
    return clip;
}

struct Scene {
    Comic comic;
    graphics::Camera* camera = nullptr;
    audio::AudioSource* music = nullptr;
    audio::AudioClip* whoosh = nullptr;
    int frames = 0;

    Scene() {
        const int rate = audio::AudioSettings::outputSampleRate();
        engine::GameObject::Create("Listener")->AddComponent<audio::AudioListener>();
        camera = engine::GameObject::Create("RenderCamera")->AddComponent<graphics::Camera>();
        camera->backgroundColor = Color(0.98f, 0.93f, 0.80f, 1);
        graphics::RenderPipeline::AddPass([this](graphics::Camera&, graphics::Painter& p) { comic.Draw(p); });
        music = engine::GameObject::Create("Music")->AddComponent<audio::AudioSource>();
        music->SetClip(Music(rate));
        music->SetLoop(true);
        music->SetVolume(0.7f);
        whoosh = Whoosh(rate);
        frames = int(std::lround(comic.duration() * kFps));
    }

    // Runs the playback for its whole length; `each` runs after every frame.
    void Play(const std::function<void(int)>& each) {
        engine::HeadlessHost host(1.0f / kFps);
        engine::Time::SetCaptureFramerate(kFps);
        const double start = engine::Time::timeAsDouble();
        music->Play();
        size_t nextSound = 0;
        host.SetBeforeFrame([&] {
            const double t = engine::Time::timeAsDouble() + 1.0 / kFps - start;
            comic.Place(*camera, t);
            if (nextSound < comic.panels.size() && t >= double(nextSound) * (kMove + kHold) + kMove) {
                music->PlayOneShot(whoosh);
                ++nextSound;
            }
        });
        for (int f = 0; f < frames; ++f) {
            host.Frame();
            each(f);
        }
        music->Stop();
    }
};

video::RecorderSettings Settings(const std::filesystem::path& out) {
    video::RecorderSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.frameRate = kFps;
    s.sampleRate = audio::AudioSettings::outputSampleRate();
    s.channels = int(audio::AudioSettings::speakerMode());
    s.outputPath = out;
    // Other encoder settings can be tried without a rebuild.
    if (const char* preset = std::getenv("QCM_BENCH_PRESET"))
        s.preset = preset;
    if (const char* rate = std::getenv("QCM_BENCH_BITRATE"))
        s.videoBitRate = std::atoll(rate);
    return s;
}

// One run's wall and processor time.
struct Timing {
    double wall = 0, cpu = 0;
};

// The export: the playback under the recorder, until the file is complete.
Timing Export(Scene& scene, const std::filesystem::path& out, std::string& error) {
    std::string created;
    const auto t0 = Clock::now();
    const double cpu0 = CpuSeconds();
    {
        auto clock = std::make_shared<video::RecordingClock>();
        auto recorder = video::MP4Recorder::Start(
            Settings(out), [&](const std::string& p) { created = p; }, [&](const std::string& why) { error = why; });
        video::CameraInput* cameraInput = video::CameraInput::Create(recorder, scene.camera, clock);
        video::AudioInput audioInput(recorder, scene.music, clock);
        scene.Play([](int) {});
        cameraInput->Dispose();
        audioInput.Dispose();
        recorder->Dispose();
        recorder->WaitForCompletion();
        recorder->Poll();
    }
    Timing t{Seconds(t0), CpuSeconds() - cpu0};
    if (created.empty() && error.empty())
        error = "no file";
    return t;
}

// The baseline: the captured frames (4:2:0, read from `raw`) encoded by x264 alone with the same settings.
Timing Baseline(const std::filesystem::path& raw, int frames, const video::RecorderSettings& settings,
                std::string& error) {
    std::ifstream in(raw, std::ios::binary);
    AVFrame* picture = video::Mp4Writer::NewPicture(settings);
    video::Mp4Writer writer;
    const auto t0 = Clock::now();
    const double cpu0 = CpuSeconds();
    bool ok = writer.Open(settings, settings.outputPath, error);
    for (int f = 0; ok && f < frames; ++f) {
        ok = av_frame_make_writable(picture) >= 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int h = plane == 0 ? kHeight : kHeight / 2, w = plane == 0 ? kWidth : kWidth / 2;
            for (int y = 0; y < h; ++y)
                in.read(reinterpret_cast<char*>(picture->data[plane] + y * picture->linesize[plane]), w);
        }
        picture->pts = f;
        ok = ok && writer.WriteVideo(picture, error);
    }
    ok = ok && writer.Finish(error);
    Timing t{Seconds(t0), CpuSeconds() - cpu0};
    av_frame_free(&picture);
    if (!ok && error.empty())
        error = "the encoder failed";
    return t;
}

// Runs the playback once more and keeps its frames, converted for the encoder, in `raw`.
void CaptureFrames(Scene& scene, graphics::RenderTexture* target, const std::filesystem::path& raw,
                   const video::RecorderSettings& settings) {
    std::ofstream out(raw, std::ios::binary);
    video::FrameConverter converter;
    AVFrame* picture = video::Mp4Writer::NewPicture(settings);
    scene.camera->targetTexture = target;
    scene.Play([&](int) {
        scene.camera->Render();
        const graphics::Surface& s = target->surface();
        s.Flush();
        converter.Convert(s.data(), s.width(), s.height(), s.stride(), picture);
        for (int plane = 0; plane < 3; ++plane) {
            const int h = plane == 0 ? kHeight : kHeight / 2, w = plane == 0 ? kWidth : kWidth / 2;
            for (int y = 0; y < h; ++y)
                out.write(reinterpret_cast<const char*>(picture->data[plane] + y * picture->linesize[plane]), w);
        }
    });
    scene.camera->targetTexture = nullptr;
    av_frame_free(&picture);
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("qcm-bench-export-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Scene scene;
    auto* target = engine::Object::New<graphics::RenderTexture>(kWidth, kHeight);

    // The playback alone: world step and drawing the camera into a texture of the video size. The first run
    // also warms the caches. Set QCM_BENCH_SCREENSHOT=file.png to look at a frame of what is measured.
    scene.camera->targetTexture = target;
    scene.Play([&](int f) {
        scene.camera->Render();
        if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT"); shot && f == scene.frames / 3) {
            target->surface().Flush();
            cairo_surface_write_to_png(target->surface().get(), shot);
        }
    });
    auto t0 = Clock::now();
    scene.Play([&](int) { scene.camera->Render(); });
    const double playback = Seconds(t0);
    scene.camera->targetTexture = nullptr;

    video::RecorderSettings pictureOnly = Settings(folder / "baseline.mp4");
    pictureOnly.channels = 0;
    const auto raw = folder / "frames.yuv";
    CaptureFrames(scene, target, raw, pictureOnly);

    // Export and baseline take turns, three times each, so that a busy machine slows both alike; the best
    // run of each counts.
    Timing best{1e9, 1e9}, bestBase{1e9, 1e9};
    double peak = 0;
    std::string error;
    for (int run = 0; run < 3 && error.empty(); ++run) {
        const Timing e = Export(scene, folder / "export.mp4", error);
        peak = std::max(peak, PeakMegabytes());
        const Timing b = error.empty() ? Baseline(raw, scene.frames, pictureOnly, error) : Timing{};
        std::printf("run %d                  export %.2f s (%.2f s processor), x264 alone %.2f s (%.2f s)\n", run + 1,
                    e.wall, e.cpu, b.wall, b.cpu);
        best = {std::min(best.wall, e.wall), std::min(best.cpu, e.cpu)};
        bestBase = {std::min(bestBase.wall, b.wall), std::min(bestBase.cpu, b.cpu)};
    }
    if (!error.empty()) {
        std::fprintf(stderr, "The run failed: %s\n", error.c_str());
        return 1;
    }

    const double length = double(scene.frames) / kFps;
    const double speed = length / best.wall, ratio = best.wall / bestBase.wall;
    std::printf("frames                 %d (%.1f s of video, %d x %d, preset %s)\n", scene.frames, length, kWidth,
                kHeight, pictureOnly.preset.c_str());
    std::printf("playback frame time    %.2f ms\n", playback * 1000 / scene.frames);
    std::printf("export                 %.2f s = %.1fx real time (goal >= 10x)\n", best.wall, speed);
    std::printf("x264 alone             %.2f s; export / x264 = %.2f (goal <= 1.3)\n", bestBase.wall, ratio);
    std::printf("processor time         export %.2f s, x264 alone %.2f s (%.2f)\n", best.cpu, bestBase.cpu,
                best.cpu / bestBase.cpu);
    std::printf("peak memory            %.0f MB (goal < 400 MB)\n", peak);
    std::printf("video                  %.1f MB\n", double(std::filesystem::file_size(folder / "export.mp4")) / 1e6);
    if (const char* keep = std::getenv("QCM_BENCH_KEEP"))
        std::filesystem::copy_file(folder / "export.mp4", keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
    graphics::RenderPipeline::RemoveAllPasses();
    engine::World::Get().Reset();
    return speed >= 10 && ratio <= 1.3 && peak < 400 ? 0 : 1;
}
