// Chroma key of a 1280 x 720 camera frame (green screen with toys) against a background, on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/graphics/ChromaKeyShader.h"
#include "platform/graphics/Surface.h"

namespace {

void BM_ChromaKey720p(benchmark::State& state) {
    constexpr int kW = 1280, kH = 720;
    graphics::Surface camera(kW, kH), background(1024, 768);
    for (int y = 0; y < kH; ++y) {
        uint32_t* row = camera.row(y);
        for (int x = 0; x < kW; ++x) {
            // The toys are a disc of radius 220 and an upright bar at the left. Their green runs
            // from 40 to 55, while the screen's runs from 180 to 219, so the two stay far apart.
            const bool toy = std::hypot(x - 640.0, y - 400.0) < 220 || (x > 150 && x < 300 && y > 300);
            const uint32_t g = 180 + (x * 7 + y * 3) % 40;
            row[x] = toy ? 0xffc02818u + ((x & 15) << 8) : (0xff000000u | (40u << 16) | (g << 8) | 50u);
        }
    }
    // The pixels were written straight through row pointers, so the surface is told of the change
    // before it is read.
    camera.MarkDirty();
    background.Fill(0xff3060c0u);
    for (auto _ : state) {
        graphics::Surface out = graphics::ChromaKeyShader::Key(camera, background, 0.81f);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ChromaKey720p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
