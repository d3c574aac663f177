// Export speed and memory: a comic of 4 pages and 13 panels (1280 x 720 photos through their filters, three
// stickers, two bubbles and a sound each, with music), built by the comic manager and recorded at 640 x 480 the
// way `comic-tool export` records it: the travelling camera, the recorder's camera and audio inputs, the MP4
// recorder. Prints, in one run:
//   - the playback's own frame time (world step and camera drawing, no recorder);
//   - the export's speed as a multiple of real time (goal: at least 10x on 2 cores);
//   - the export's time over the time x264 alone needs for the same frames with the same settings (goal: at
//     most 1.3x), the baseline encoding the captured frames again with the encoder only;
//   - the peak memory while exporting (goal: under 400 MB);
//   - the video's size a minute (goal: at most 4 MB, sound included) and the SSIM of its pictures against the raw
//     frames by FFmpeg's ssim filter (goal: at least 0.998).
// The comic is read aloud, as the app's default setting has it; QCM_BENCH_READ_ALOUD=0 measures it not read aloud.
// Run it on two cores: `taskset -c 0,1 build/bench/bench_export`. Exit status 1 when a goal is missed.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/video/FrameConverter.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/Mp4Writer.h"
#include "rendering/ComicRecording.h"
#include "rendering/HeadlessPlayback.h"
#include "sound/SoundManager.h"

#include "ReferenceComic.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 480;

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

// Plays the comic once, its camera drawing into `target`; `each` runs after every frame a recording films (not the
// one in which the last page ends). Returns the frames.
int Play(ComicManager& manager, graphics::RenderTexture* target, const std::function<void(int)>& each) {
    HeadlessPlayback playback(manager);
    graphics::Camera* camera = playback.camera();
    camera->targetTexture = target;
    bool ended = false;
    playback.atEnd = [&ended] { ended = true; };
    int frames = 0;
    playback.Run([&](int f) {
        if (ended)
            return false;
        camera->Render();
        graphics::ShadedImageCache::EndFrame();  // as the window host does after every frame it draws
        each(f);
        frames = f + 1;
        return true;
    });
    camera->targetTexture = nullptr;
    return frames;
}

video::RecorderSettings Settings(const std::filesystem::path& out) {
    video::RecorderSettings s = ComicRecording::Settings(kWidth, kHeight, out);
    // Other encoder settings can be tried without a rebuild.
    if (const char* preset = std::getenv("QCM_BENCH_PRESET"))
        s.preset = preset;
    if (const char* quality = std::getenv("QCM_BENCH_CRF"))
        s.quality = std::atoi(quality);
    if (const char* rate = std::getenv("QCM_BENCH_MAXRATE"))
        s.maxVideoBitRate = s.videoBufferBits = std::atoll(rate);
    return s;
}

// One run's wall and processor time.
struct Timing {
    double wall = 0, cpu = 0;
};

// The export: the playback under the recorder, until the file is complete.
Timing Export(ComicManager& manager, const std::filesystem::path& out, std::string& error) {
    std::string created;
    const auto t0 = Clock::now();
    const double cpu0 = CpuSeconds();
    {
        HeadlessPlayback playback(manager);
        ComicRecording recording(
            playback.camera(), {playback.music(), playback.voice()}, Settings(out),
            [&](const std::string& p) { created = p; }, [&](const std::string& why) { error = why; });
        playback.atEnd = [&recording] { recording.Stop(); };
        playback.Run([&](int) { return !recording.recorder()->failing(); });
        recording.Stop();
        recording.recorder()->WaitForCompletion();
        recording.recorder()->Poll();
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

// Plays the comic once more and keeps its frames, converted for the encoder, in `raw`, as the recorder gets them;
// returns their number.
int CaptureFrames(ComicManager& manager, graphics::RenderTexture* target, const std::filesystem::path& raw,
                  const video::RecorderSettings& settings) {
    std::ofstream out(raw, std::ios::binary);
    video::FrameConverter converter;
    AVFrame* picture = video::Mp4Writer::NewPicture(settings);
    const int frames = Play(manager, target, [&](int f) {
        const graphics::Surface& s = target->surface();
        s.Flush();
        converter.Convert(s.data(), s.width(), s.height(), s.stride(), picture);
        // The recording's clock starts a frame before the first picture is drawn, so a video opens on that
        // picture twice.
        for (int copies = f == 0 ? 2 : 1; copies > 0; --copies) {
            for (int plane = 0; plane < 3; ++plane) {
                const int h = plane == 0 ? kHeight : kHeight / 2, w = plane == 0 ? kWidth : kWidth / 2;
                for (int y = 0; y < h; ++y)
                    out.write(reinterpret_cast<const char*>(picture->data[plane] + y * picture->linesize[plane]), w);
            }
        }
    });
    av_frame_free(&picture);
    return frames + 1;
}

// The structural similarity of `video`'s pictures to the raw frames, by FFmpeg's ssim filter; -1 when it fails.
double Ssim(const std::filesystem::path& video, const std::filesystem::path& raw) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel info -f rawvideo -pix_fmt yuv420p -s " +
                            std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r 30 -i '" + raw.string() +
                            "' -i '" + video.string() + "' -lavfi '[1:v][0:v]ssim' -f null - 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    double ssim = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        if (const char* all = std::strstr(line, " All:"))
            ssim = std::atof(all + 5);
    }
    ::pclose(pipe);
    return ssim;
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("qcm-bench-export-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The comic manager keeps its files in a scratch data folder, never in the user's.
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::UseFile(folder / "settings.txt");
    if (const char* aloud = std::getenv("QCM_BENCH_READ_ALOUD"))
        SoundManager::SetReadAloud(std::atoi(aloud) != 0);
    engine::Debug::SetVerbose(false);
    ComicManager& manager = bench::BuildReferenceComic();
    auto* target = engine::Object::New<graphics::RenderTexture>(kWidth, kHeight);

    // The playback alone: world step and drawing the camera into a texture of the video size. The first run
    // also warms the caches. Set QCM_BENCH_SCREENSHOT=file.png to look at a frame of what is measured, and
    // QCM_BENCH_PLAYBACK_ONLY=1 to stop after this.
    Play(manager, target, [&](int f) {
        if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT"); shot && f == 100) {
            target->surface().Flush();
            cairo_surface_write_to_png(target->surface().get(), shot);
        }
    });
    auto t0 = Clock::now();
    const int frames = Play(manager, target, [](int) {});
    const double playback = Seconds(t0) * 1000 / frames;
    std::printf("playback frame time    %.2f ms\n", playback);
    if (std::getenv("QCM_BENCH_PLAYBACK_ONLY"))
        return 0;

    video::RecorderSettings pictureOnly = Settings(folder / "baseline.mp4");
    pictureOnly.channels = 0;
    const auto raw = folder / "frames.yuv";
    const int captured = CaptureFrames(manager, target, raw, pictureOnly);

    // Export and baseline take turns, three times each, so that a busy machine slows both alike; the best
    // run of each counts.
    Timing best{1e9, 1e9}, bestBase{1e9, 1e9};
    double peak = 0;
    std::string error;
    for (int run = 0; run < 3 && error.empty(); ++run) {
        const Timing e = Export(manager, folder / "export.mp4", error);
        peak = std::max(peak, PeakMegabytes());
        const Timing b = error.empty() ? Baseline(raw, captured, pictureOnly, error) : Timing{};
        std::printf("run %d                  export %.2f s (%.2f s processor), x264 alone %.2f s (%.2f s)\n", run + 1,
                    e.wall, e.cpu, b.wall, b.cpu);
        best = {std::min(best.wall, e.wall), std::min(best.cpu, e.cpu)};
        bestBase = {std::min(bestBase.wall, b.wall), std::min(bestBase.cpu, b.cpu)};
    }
    if (!error.empty()) {
        std::fprintf(stderr, "The run failed: %s\n", error.c_str());
        return 1;
    }

    const double length = double(captured) / ComicRecording::FRAME_RATE;
    const double speed = length / best.wall, ratio = best.wall / bestBase.wall;
    std::printf("frames                 %d (%.1f s of video, %d x %d, preset %s)\n", captured, length, kWidth, kHeight,
                pictureOnly.preset.c_str());
    std::printf("export                 %.2f s = %.1fx real time (goal >= 10x)\n", best.wall, speed);
    std::printf("x264 alone             %.2f s; export / x264 = %.2f (goal <= 1.3)\n", bestBase.wall, ratio);
    std::printf("processor time         export %.2f s, x264 alone %.2f s (%.2f)\n", best.cpu, bestBase.cpu,
                best.cpu / bestBase.cpu);
    std::printf("peak memory            %.0f MB (goal < 400 MB)\n", peak);
    // Size and likeness of the last export: a minute of comic in at most 4 MB, sound included, with the pictures
    // as good as the raw frames to the eye.
    const double megabytes = double(std::filesystem::file_size(folder / "export.mp4")) / 1e6;
    const double perMinute = megabytes * 60 / length, ssim = Ssim(folder / "export.mp4", raw);
    std::printf(
        "video                  %.2f MB = %.2f MB a minute (goal <= 4), SSIM %.4f against the raw frames "
        "(goal >= 0.998)\n",
        megabytes, perMinute, ssim);
    if (const char* keep = std::getenv("QCM_BENCH_KEEP"))
        std::filesystem::copy_file(folder / "export.mp4", keep, std::filesystem::copy_options::overwrite_existing);
    if (const char* keep = std::getenv("QCM_BENCH_KEEP_FRAMES"))
        std::filesystem::copy_file(raw, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
    graphics::RenderPipeline::RemoveAllPasses();
    engine::World::Get().Reset();
    return speed >= 10 && ratio <= 1.3 && peak < 400 && perMinute <= 4 && ssim >= 0.998 ? 0 : 1;
}
