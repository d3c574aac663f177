// The figures of the whole app on this machine, from the real binary and the real screens:
//   - cold start: runs of `comic-maker --headless` that end when the main menu is shown (wall time of the process),
//     and in the app itself the game time at which the menu is shown (the title's progress phase is game time, so a
//     windowed start takes at least that long) with the processor time the start-up took;
//   - a four-page comic made by a script at 2560 x 1440 (the cover and three pages of two panels, every panel
//     photographed): the peak memory of that editing run and the size of the saved comic;
//   - each screen the screenshot routes reach, at 1280 x 960, 1920 x 1080 and 2560 x 1440 (or the sizes given with
//     --size WxH): a frame as the screen runs and a frame redrawn in full, drawn on one thread and on four, as
//     medians of wall time with the drawing's part in brackets. As it runs, a still screen's frame is one in which
//     nothing changes (the renderer keeps it as it is); a screen that changes as it runs (playback, a live camera)
//     is timed by its frames that draw. The synthetic camera's frames are drawn before the timing starts (its own
//     drawing is a test device's cost, printed apart), so a camera screen's figures are the app's work on real frames.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "app/AppStart.h"
#include "app/ScriptRunner.h"
#include "platform/camera/CameraFrame.h"
#include "platform/camera/Cameras.h"
#include "platform/camera/SyntheticCamera.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/graphics/RasterWorkers.h"
#include "platform/graphics/Renderer.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/window/HeadlessScreen.h"

namespace {

using bench::CpuMs;
using bench::Median;

struct Size {
    int width, height;
};

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace fs = std::filesystem;

const fs::path kSource = fs::path(QCM_CONTENT_DIR).parent_path();

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path AppBinary() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "comic-maker";
}

// A fresh folder for one run.
fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qcm-bench-road-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A clean engine for an in-app run: no objects, a fresh data folder and settings, the language of a first start.
void ResetApp(const std::string& name, const std::string& camera) {
    engine::World::Get().Reset();
    engine::Application::ResetState();
    const fs::path data = Fresh(name);
    engine::Application::SetPersistentDataPath(data);
    engine::PlayerPrefs::UseFile(data / "settings.txt");
    localization::LocalizationManager::Clear();
    std::string error;
    camera::Cameras::Configure(camera, error);
}

// Runs the app headless on a script in `dir`; returns the wall seconds, or -1 when the run failed.
double RunApp(const fs::path& dir, const std::string& script, const std::string& args = "") {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "cd '" + dir.string() + "' && '" + AppBinary().string() +
                            "' --headless --data-dir data --camera synthetic --script script.txt " + args +
                            " > log.txt 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? wall : -1;
}

void ColdStart() {
    std::vector<double> walls;
    for (int run = 0; run < 7; ++run) {
        const double wall = RunApp(Fresh("start"), "wait screen Screen_MainMenu 20\nquit\n");
        if (wall < 0) {
            std::printf("cold start             the run failed\n");
            return;
        }
        walls.push_back(wall);
    }
    std::printf("cold start (process)   %.2f s median of %zu runs to the main menu, headless\n", Median(walls),
                walls.size());

    ResetApp("start-in-app", "synthetic");
    engine::HeadlessHost host(1.0f / 60.0f);
    window::HeadlessScreen screen(host, 1280, 960);
    const double start = CpuMs();
    StartApp();
    int frames = 0;
    while (!ScriptRunner::IsScreenShown("Screen_MainMenu") && frames < 1200) {
        host.Frame();
        ++frames;
    }
    std::printf(
        "cold start (in app)    menu shown at %.2f s of game time (%d frames), %.0f ms of processor "
        "time; a window start takes the larger (goal < 1.3 s)\n",
        engine::Time::timeAsDouble(), frames, CpuMs() - start);
    engine::Application::NotifyQuit();
    engine::World::Get().Reset();
}

void FourPageComic() {
    const fs::path dir = Fresh("four-pages");
    std::string script = ReadFile(kSource / "bench" / "road" / "four-pages.txt");
    const std::string page = ReadFile(kSource / "bench" / "road" / "page.txt");
    for (size_t at; (at = script.find("@PAGE@\n")) != std::string::npos;)
        script.replace(at, 7, page);
    const double wall = RunApp(dir, script, "--size 2560x1440");
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const fs::path comic = dir / "data" / "comic_0.data";
    if (wall < 0 || !fs::exists(comic)) {
        std::printf("four-page comic        the run failed (see %s)\n", (dir / "log.txt").c_str());
        return;
    }
    std::printf(
        "four-page comic        made in %.1f s at 2560 x 1440; peak memory while editing %.0f MB (goal 300 MB)\n", wall,
        double(usage.ru_maxrss) / 1024.0);
    std::printf("saved four-page comic  %.2f MB (seven 1280 x 720 photos)\n", double(fs::file_size(comic)) / 1e6);
}

// The synthetic camera's own drawing of one frame at the size a screen of each size asks for.
void SyntheticCameraCost(const std::vector<Size>& sizes) {
    for (const Size& size : sizes) {
        camera::SyntheticCamera camera(camera::SyntheticCamera::Device(), {size.width, size.height, 30});
        camera::CameraFrame frame;
        std::vector<double> ms;
        for (uint64_t n = 0; n < 15; ++n) {
            const double start = CpuMs();
            camera.Render(n, frame);
            ms.push_back(CpuMs() - start);
        }
        std::printf(
            "synthetic camera       %.2f ms to draw a %d x %d frame for a %d x %d screen (not in the frames "
            "below)\n",
            Median(ms), camera.width(), camera.height(), size.width, size.height);
    }
}

// The medians of one screen: a frame as it runs and a full redraw, each with the drawing's part.
struct Timing {
    double running = 0, runningDraw = 0, full = 0, fullDraw = 0;
};

// Runs a screenshot route in the app at one size and times frames at each of its screenshots.
void ScreenFrames(const fs::path& route, Size size) {
    // Each screenshot is followed by a wait, so that no gesture is under way while the script is held.
    std::string script;
    std::istringstream lines(ReadFile(route));
    for (std::string line; std::getline(lines, line);)
        script += line + (line.rfind("screenshot ", 0) == 0 ? "\nwait 1.5s\n" : "\n");
    ResetApp("screens", script.find("# args: --camera none") != std::string::npos ? "none" : "synthetic");
    engine::HeadlessHost host(1.0f / 60.0f);
    window::HeadlessScreen screen(host, size.width, size.height);
    double lastDraw = 0;
    host.SetRenderer([&lastDraw] {
        const double start = WallMs();
        graphics::Renderer::RenderFrame();
        lastDraw = WallMs() - start;
    });
    std::string measure;
    bool paused = false;
    ScriptRunner::Hooks hooks;
    hooks.screenPointOf = ScreenPointOf;
    hooks.textOf = TextOf;
    hooks.screenshot = [&measure](const fs::path& shot) {
        measure = shot.stem().string();
        return true;
    };
    ScriptRunner runner(ScriptRunner::Parse(script), hooks);
    host.SetBeforeFrame([&] {
        if (!paused)
            runner.BeforeFrame();
    });
    StartApp();
    // A frame's wall time; `draw` gets the drawing's part, and `drew` whether anything was drawn.
    auto timed = [&](bool full, double& draw, bool& drew) {
        if (full)
            graphics::Renderer::RedrawAll();
        const uint64_t before = graphics::Renderer::drawingFrames();
        const double start = WallMs();
        host.Frame();
        draw = lastDraw;
        drew = graphics::Renderer::drawingFrames() != before;
        return WallMs() - start;
    };
    // One thread and four take turns frame by frame, so that both see the screen's animations at the same stage. A
    // screen that draws as it runs (playback, a camera at 30 frames a second) is timed by the frames that drew.
    auto time = [&] {
        std::vector<double> running[2], runningDraw[2], moving[2], movingDraw[2], full[2], fullDraw[2];
        for (int i = 0; i < 120; ++i) {
            const int k = i / 2 % 2;
            graphics::RasterWorkers::SetThreads(k == 0 ? 1 : 4);
            double draw = 0;
            bool drew = false;
            running[k].push_back(timed(false, draw, drew));
            runningDraw[k].push_back(draw);
            if (drew) {
                moving[k].push_back(running[k].back());
                movingDraw[k].push_back(draw);
            }
            if (i % 12 < 4) {
                full[k].push_back(timed(true, draw, drew));
                fullDraw[k].push_back(draw);
            }
        }
        graphics::RasterWorkers::SetThreads(graphics::RasterWorkers::kMaxThreads);
        std::array<Timing, 2> timings;
        for (int k = 0; k < 2; ++k) {
            const bool live = moving[k].size() * 4 >= running[k].size();
            timings[k] = {Median(live ? moving[k] : running[k]), Median(live ? movingDraw[k] : runningDraw[k]),
                          Median(full[k]), Median(fullDraw[k])};
        }
        return timings;
    };
    while (!runner.finished() && !engine::Application::quitRequested() && engine::Time::timeAsDouble() < 120) {
        host.Frame();
        if (measure.empty())
            continue;
        // The script waits while the screen is timed; its animations run on.
        paused = true;
        const auto [one, four] = time();
        std::printf("  %-22s %6.2f (%5.2f) %6.2f (%5.2f)   %6.2f (%5.2f) %6.2f (%5.2f)\n", measure.c_str(), one.running,
                    one.runningDraw, four.running, four.runningDraw, one.full, one.fullDraw, four.full, four.fullDraw);
        measure.clear();
        paused = false;
    }
    if (runner.failed())
        std::printf("  (%s stops: %s)\n", route.stem().c_str(), runner.failure().c_str());
    engine::Application::NotifyQuit();
    engine::World::Get().Reset();
}

bool ParseSize(const char* text, Size& size) {
    char rest = 0;
    return std::sscanf(text, "%dx%d%c", &size.width, &size.height, &rest) == 2 && size.width > 0 && size.height > 0;
}

}  // namespace

// With route files as arguments, times only the screens of those routes; --size WxH (repeatable) times at those
// sizes instead of the three.
int main(int argc, char** argv) {
    std::vector<fs::path> routes;
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        Size size{};
        if (arg == "--size" && i + 1 < argc && ParseSize(argv[i + 1], size)) {
            sizes.push_back(size);
            ++i;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: bench_app_road [--size WxH]... [ROUTE...]\n");
            return 2;
        } else {
            routes.push_back(arg);
        }
    }
    if (sizes.empty())
        sizes = {{1280, 960}, {1920, 1080}, {2560, 1440}};
    engine::Debug::SetVerbose(false);
    if (routes.empty()) {
        ColdStart();
        FourPageComic();
        for (const auto& entry : fs::directory_iterator(kSource / "scripts" / "screenshots" / "routes"))
            routes.push_back(entry.path());
        std::sort(routes.begin(), routes.end());
    }
    SyntheticCameraCost(sizes);
    camera::SyntheticCamera::DrawFramesAhead(60);
    for (const Size& size : sizes) {
        std::printf("\nframes at %d x %d, ms    as it runs (draw)               full redraw (draw)\n", size.width,
                    size.height);
        std::printf("  %-22s %-14s %-14s   %-14s %-14s\n", "", "1 thread", "4 threads", "1 thread", "4 threads");
        for (const fs::path& route : routes) {
            if (ReadFile(route).find("# marker:") != std::string::npos)
                continue;  // the scan screens are timed by bench_ar_scan_screen
            ScreenFrames(route, size);
        }
    }
    return 0;
}
