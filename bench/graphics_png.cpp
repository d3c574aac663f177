// PNG speed: our encoder against libpng at its default settings on a 1280 x 720 RGB photo-like frame, and
// decoding of our output. Sizes are reported as counters.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/graphics/PngCodec.h"

namespace {

constexpr int kW = 1280, kH = 720;

// Smooth lighting, a few soft coloured shapes (toys on a table) and sensor noise, like a camera frame.
const std::vector<engine::Color32>& Photo() {
    // Built on the first call and then shared. The benchmarks call this before their timed loops,
    // so making the picture is not measured.
    static const std::vector<engine::Color32> px = [] {
        std::vector<engine::Color32> out(static_cast<size_t>(kW) * kH);
        // The fixed seed gives the same noise in every run, which keeps times and byte counts
        // comparable.
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 2.5f);
        struct Blob {
            float x, y, r, cr, cg, cb;
        };
        const Blob blobs[] = {{400, 300, 150, 220, 40, 30},
                              {850, 380, 120, 40, 90, 210},
                              {640, 200, 90, 240, 200, 40},
                              {1050, 520, 160, 60, 170, 70}};
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                float r = 120 + 60 * float(x) / kW, g = 110 + 40 * float(y) / kH, b = 100 + 30 * std::sin(x * 0.004f);
                for (const Blob& bl : blobs) {
                    const float d = std::hypot(x - bl.x, y - bl.y) / bl.r;
                    // The weight falls from the centre to zero at the edge, so a shape has no hard
                    // outline. Halfway out, at d = 0.5, the first factor is 0.75; the stripes then
                    // scale it by 0.6 to 1. It stays within 0 and 1, so each step below blends
                    // between the colour so far and the shape's.
                    const float w = d < 1 ? (1 - d * d) * (0.8f + 0.2f * std::sin(x * 0.05f + y * 0.03f)) : 0;
                    r += (bl.cr - r) * w;
                    g += (bl.cg - g) * w;
                    b += (bl.cb - b) * w;
                }
                // Each channel draws its own noise. Clamping comes before the cast because
                // converting a float outside the byte's range is undefined.
                auto c = [&](float v) { return uint8_t(std::clamp(v + noise(rng), 0.0f, 255.0f)); };
                out[static_cast<size_t>(y) * kW + x] = engine::Color32(c(r), c(g), c(b));
            }
        }
        return out;
    }();
    return px;
}

std::vector<uint8_t> EncodeLibpng(const std::vector<engine::Color32>& px) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over its output in pieces; the callback gets the vector back through the io
    // pointer and appends each piece, so the file is built in memory without disk time.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer of 3840 bytes serves all rows; alpha is left out because the header declares RGB.
    std::vector<uint8_t> row(kW * 3);
    for (int y = 0; y < kH; ++y) {
        // The source is read from its last row up: PNG row 0 comes from source row 719, and PNG
        // row 719 from source row 0.
        const engine::Color32* src = px.data() + static_cast<size_t>(kH - 1 - y) * kW;
        for (int x = 0; x < kW; ++x) {
            row[x * 3] = src[x].r;
            row[x * 3 + 1] = src[x].g;
            row[x * 3 + 2] = src[x].b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_PngEncode(benchmark::State& state) {
    const auto& px = Photo();
    size_t size = 0;
    for (auto _ : state) {
        auto png = graphics::PngCodec::Encode(px.data(), kW, kH, false);
        // Each iteration encodes the same pixels, so the size kept from the last one stands for
        // them all.
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

void BM_PngEncodeLibpngDefault(benchmark::State& state) {
    const auto& px = Photo();
    size_t size = 0;
    for (auto _ : state) {
        // No compression level or filter is set, so libpng's defaults apply. The time includes
        // packing the pixels into RGB rows.
        auto png = EncodeLibpng(px);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngEncodeLibpngDefault)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const auto png = graphics::PngCodec::Encode(Photo().data(), kW, kH, false);
    for (auto _ : state) {
        // The image and error are made anew each time, so no iteration decodes into an earlier
        // result.
        graphics::DecodedImage image;
        std::string error;
        benchmark::DoNotOptimize(graphics::PngCodec::Decode(png, image, error));
    }
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
