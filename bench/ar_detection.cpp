// Marker detection speed on one core: a 1280 x 720 picture holding one printed marker at arm's length (facing
// and turned 45 degrees), an empty picture, and sensor-like noise, which must stay bounded too.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/ar/MarkerPicture.h"
#include "platform/ar/TagDetector.h"

namespace {

constexpr int kW = 1280, kH = 720;

void Detect(benchmark::State& state, const camera::CameraFrame& frame, size_t expected) {
    ar::TagDetector detector;  // one thread, as the worker runs it
    size_t found = 0;
    for (auto _ : state) {
        found = detector.Detect(frame).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != expected)
        state.SkipWithError("the detector found a different number of markers than the picture holds");
    state.counters["markers"] = static_cast<double>(found);
}

void BM_OneMarkerFacing(benchmark::State& state) {
    static const camera::CameraFrame frame = ar::MarkerPicture::Compose(kW, kH, {{12, 640, 360, 160, 0, 0}});
    Detect(state, frame, 1);
}

void BM_OneMarkerTurned45(benchmark::State& state) {
    static const camera::CameraFrame frame = ar::MarkerPicture::Compose(kW, kH, {{12, 500, 300, 160, 45, 0}});
    Detect(state, frame, 1);
}

void BM_EmptyPicture(benchmark::State& state) {
    static const camera::CameraFrame frame = ar::MarkerPicture::Compose(kW, kH, {});
    Detect(state, frame, 0);
}

void BM_Noise(benchmark::State& state) {
    static const camera::CameraFrame frame = [] {
        std::mt19937 rng(3);
        std::vector<uint8_t> grey(static_cast<size_t>(kW * kH));
        for (auto& p : grey)
            p = static_cast<uint8_t>(rng() & 0xff);
        return ar::MarkerPicture::FromGrey(grey, kW, kH);
    }();
    Detect(state, frame, 0);
}

}  // namespace

BENCHMARK(BM_OneMarkerFacing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMarkerTurned45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
