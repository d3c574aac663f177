// Photos from the computer: a 12-megapixel phone photo (JPEG turned by its Exif orientation, and HEIC) decoded,
// turned and placed into the take-picture preview and into a thumbnail, on one core; and the picture browser of
// the real app at 1280 x 960 on a folder of 2,000 photos: a frame where nothing changes and a frame while it
// scrolls. Medians of processor time of the timing thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

#include "../tests/support/PictureFiles.h"
#include "BenchApp.h"
#include "BenchTiming.h"
#include "camera/ScreenPictureBrowser.h"
#include "comic/ComicManager.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/window/HeadlessScreen.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

namespace {

namespace fs = std::filesystem;
using bench::CpuMs;
using bench::Median;

// A phone photo of toys on a table: soft light, a few shapes and sensor noise (more noise, a larger file, as a
// phone's is in dim light), 4032 x 3024.
graphics::DecodedImage PhonePhoto(float grain) {
    constexpr int w = 4032, h = 3024;
    graphics::DecodedImage image = pictures::Blank(w, h);
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0.0f, grain);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 150 + 50 * float(x) / w, g = 120 + 40 * float(y) / h, b = 90 + 30 * std::sin(x * 0.002f);
            const float d = std::hypot(x - 1800.0f, y - 1500.0f) / 700.0f;
            if (d < 1) {
                r += (220 - r) * (1 - d * d);
                g += (60 - g) * (1 - d * d);
                b += (40 - b) * (1 - d * d);
            }
            auto c = [&](float v) { return uint8_t(std::clamp(v + noise(rng), 0.0f, 255.0f)); };
            pictures::At(image, x, y) = {c(r), c(g), c(b), 255};
        }
    }
    return image;
}

// Phone JPEGs turned by Exif orientation 6: about 2 MB in daylight (grain 5), 3.3 MB in dim light (grain 9).
const std::vector<uint8_t>& PhoneJpeg(int grain) {
    static std::map<int, std::vector<uint8_t>> bytes;
    if (!bytes.count(grain))
        bytes[grain] = pictures::Jpeg(pictures::StoredFor(PhonePhoto(float(grain)), 6), 90, 6);
    return bytes[grain];
}
const std::vector<uint8_t>& PhoneHeic() {
    static const std::vector<uint8_t> bytes = pictures::Heic(PhonePhoto(5), 60, 320);
    return bytes;
}

// The preview of a portrait cover panel on a 1280 x 720 camera, and a browser thumbnail.
const graphics::PictureFit kPreview{1280, 720, 0.85f};
const graphics::PictureFit kThumbnail{ScreenPictureBrowser::kThumbnailWidth, ScreenPictureBrowser::kThumbnailHeight,
                                      ScreenPictureBrowser::kTileWidth / ScreenPictureBrowser::kTileHeight};

void Decode(benchmark::State& state, const std::vector<uint8_t>& bytes, const graphics::PictureFit& fit) {
    std::vector<double> times;
    for (auto _ : state) {
        graphics::DecodedImage out;
        const double start = CpuMs();
        const auto result = graphics::PictureDecoder::Decode(bytes, fit, out);
        times.push_back(CpuMs() - start);
        if (!result) {
            state.SkipWithError(result.detail.c_str());
            break;
        }
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.counters["ms"] = Median(times);
    state.counters["file_MB"] = double(bytes.size()) / (1 << 20);
}

void BM_PhoneJpegToPreview(benchmark::State& state) {
    Decode(state, PhoneJpeg(int(state.range(0))), kPreview);
}
void BM_PhoneJpegToThumbnail(benchmark::State& state) {
    Decode(state, PhoneJpeg(int(state.range(0))), kThumbnail);
}
void BM_PhoneHeicToPreview(benchmark::State& state) {
    Decode(state, PhoneHeic(), kPreview);
}
void BM_PhoneHeicToThumbnail(benchmark::State& state) {
    Decode(state, PhoneHeic(), kThumbnail);
}
BENCHMARK(BM_PhoneJpegToPreview)->Arg(5)->Arg(9)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneJpegToThumbnail)->Arg(5)->Arg(9)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneHeicToPreview)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneHeicToThumbnail)->Iterations(15)->Unit(benchmark::kMillisecond);

// The app with the picture browser open over the take-picture popup on 2,000 photos, every thumbnail made.
struct BrowserScene {
    engine::HeadlessHost host{1.0f / 60.0f};
    window::HeadlessScreen screen{host, 1280, 960};
    ScreenPictureBrowser* browser = nullptr;
    fs::path home = fs::temp_directory_path() / "qcm-bench-pictures-home";

    BrowserScene() {
        fs::remove_all(home);
        const std::vector<uint8_t> photo = pictures::Jpeg(pictures::Quadrants(640, 480), 80);
        for (int i = 0; i < 2000; ++i)
            pictures::Write(home / "Pictures" / ("photo" + std::to_string(i) + ".jpg"), photo);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        bench::StartAppWithoutCamera(host, "qcm-bench-pictures");
        ComicManager* manager = ComicManager::Instance();
        manager->CreateBlankComic();
        host.Frame();
        auto* panel = manager->comicObject->GetComponentInChildren<ComicPanel>(true);
        ScreenManager* screens = ScreenManager::Instance();
        screens->ShowWithParameter(EScreen::Popup_TakePicture, std::any(engine::Ref<ComicPanel>(panel)),
                                   EScreenHistory::None);
        host.RunFrames(60);
        screens->Show(EScreen::Popup_PictureBrowser, EScreenHistory::None);
        for (int i = 0; i < 240 && !browser; ++i) {
            host.Frame();
            browser = screens->GetScreen<ScreenPictureBrowser>(EScreen::Popup_PictureBrowser);
        }
        host.RunFrames(60);
        if (browser)
            browser->FinishThumbnails();
        host.RunFrames(10);
    }
    ~BrowserScene() { fs::remove_all(home); }

    double TimedFrame() {
        const double start = CpuMs();
        host.Frame();
        return CpuMs() - start;
    }
};

void BM_PictureBrowserFrames(benchmark::State& state) {
    BrowserScene scene;
    std::vector<double> still, scrolling;
    float offset = 0, step = 45;  // reference units a frame: a brisk swipe
    for (auto _ : state) {
        if (!scene.browser) {
            state.SkipWithError("the picture browser did not open");
            break;
        }
        for (int i = 0; i < 60; ++i)
            still.push_back(scene.TimedFrame());
        // A scroll of two seconds, new rows of tiles coming in (their thumbnails made meanwhile, off this thread).
        for (int i = 0; i < 120; ++i) {
            offset += step;
            if (offset > 20000 || offset < 0)
                step = -step;
            scene.browser->m_Grid->SetAnchoredPosition({0, offset});
            scrolling.push_back(scene.TimedFrame());
        }
        scene.browser->FinishThumbnails();
        scene.host.RunFrames(2);
    }
    state.counters["still_frame_ms"] = Median(still);
    state.counters["scroll_frame_ms"] = Median(scrolling);
    state.counters["tiles"] = scene.browser ? double(scene.browser->tileCount()) : 0;
}
BENCHMARK(BM_PictureBrowserFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
