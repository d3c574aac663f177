/*
 * Draws a repeatable test picture in two phases. The constructor prepares what stays the same,
 * namely the shaded cloth, the toy pictures and a table of noise. Render builds a frame from these
 * by copying the cloth, painting the toys where ToyBox puts them and adding noise. Update turns
 * game time into a frame number and publishes a fresh frame or one drawn at construction. IsCloth
 * asks the same ToyBox, so its answer follows what Render drew.
 */
#include "platform/camera/SyntheticCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera/CameraFormats.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PixelConvert.h"
#include "platform/graphics/SvgCodec.h"

namespace camera {

namespace {
// The toys that stand in front of the cloth: ones without green parts, so all of them stay when keyed.
constexpr const char* kToyFiles[] = {"art/toys/UnlockName1.svg", "art/toys/UnlockName2.svg",
                                     "art/toys/UnlockName5.svg"};
constexpr double kTwoPi = 6.283185307179586;

// Keeps no state, so an input gives the same noise on each run; the unsigned products wrap by
// definition.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A plain stand-in figure for a content folder without toy pictures: a round orange body on a dark base.
graphics::Surface FallbackToy(int side) {
    graphics::Surface s(side, side);
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    // The circle spans 0.10 to 0.80 of the height, so it touches the base that starts at 0.80.
    cairo_arc(cr, side / 2.0, side * 0.45, side * 0.35, 0, kTwoPi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.12, 0.11, 0.21);
    cairo_rectangle(cr, side * 0.25, side * 0.8, side * 0.5, side * 0.12);
    cairo_fill(cr);
    cairo_destroy(cr);
    return s;
}

// Read while a camera is constructed, so a change leaves cameras already open as they are.
int& FramesAhead() {
    static int count = 0;
    return count;
}

// A failure to read or to decode gives the plain figure and drops the error text, so mToys gets
// one entry per listed file even without content.
graphics::Surface LoadToy(const char* file, int side) {
    auto bytes = engine::Files::ReadAll(engine::Application::streamingAssetsPath() / file, 4u << 20);
    graphics::DecodedImage image;
    std::string error;
    if (!bytes || !graphics::SvgCodec::Decode(*bytes, image, error, side, side))
        return FallbackToy(side);
    graphics::Surface s(image.width, image.height);
    graphics::PixelConvert::ToSurface(image.pixels.data(), image.width, image.height, s);
    return s;
}
}  // namespace

CameraDevice SyntheticCamera::Device() {
    CameraDevice d;
    d.name = "Synthetic camera (toys on a green cloth)";
    d.id = kId;
    return d;
}

SyntheticCamera::SyntheticCamera(CameraDevice device, CameraRequest request) : CameraSource(std::move(device)) {
    const FrameSize size = CameraFormats::NearestSize(kSizes, {request.width, request.height});
    // Must come before the drawing below: ToyBox and Render read the size and rate from here, and
    // ToyBox divides by the rate, which is at least 1.
    SetFormat(size.width, size.height, std::clamp(request.frameRate, 1, 60));
    const int w = size.width, h = size.height;

    // The cloth: brightest towards the upper left where the lamp stands, darker towards the far corner, with
    // soft vertical folds.
    mBackdrop = graphics::Surface(w, h);
    const double r0 = ((kClothColour >> 16) & 255), g0 = ((kClothColour >> 8) & 255), b0 = (kClothColour & 255);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = mBackdrop.row(y);
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w - 0.3, v = double(y) / h - 0.2;
            // Before the folds, light peaks at 1.12 where u and v are 0. In the lower right corner
            // u is about 0.7 and v about 0.8, which leaves 1.12 - 0.55 * 1.13, roughly half.
            const double light =
                (1.12 - 0.55 * (u * u + v * v)) * (1.0 - 0.05 * std::sin(double(x) / w * kTwoPi * 3.5));
            auto c = [light](double base) { return uint32_t(std::clamp(base * light, 0.0, 255.0)); };
            row[x] = 0xff000000u | (c(r0) << 16) | (c(g0) << 8) | c(b0);
        }
    }
    mBackdrop.MarkDirty();

    const int side = h * 45 / 100;
    for (size_t k = 0; k < std::size(kToyFiles); ++k)
        mToys.push_back({LoadToy(kToyFiles[k], side), 16.0 + 5.0 * double(k), 1.7 * double(k)});

    // The length must stay a power of two, because Render wraps its index with a mask. Entries run
    // from -3 to 3.
    mNoise.resize(1 << 16);
    for (size_t i = 0; i < mNoise.size(); ++i)
        mNoise[i] = int8_t(int(Hash(uint32_t(i) * 2654435761u + 12345u) % 7u) - 3);
    // Comes last, because Render needs the cloth, the toys and the noise made above.
    for (int n = 0; n < FramesAhead(); ++n) {
        mAhead.push_back(std::make_shared<CameraFrame>(w, h));
        Render(uint64_t(n), *mAhead.back());
    }
}

void SyntheticCamera::DrawFramesAhead(int count) {
    FramesAhead() = std::max(0, count);
}

// Gives the top left corner of toy `k`. The centres sway around 0.22, 0.50 and 0.78 of the width,
// and the vertical sway has a shorter period, so a toy doesn't just slide along a line.
void SyntheticCamera::ToyBox(size_t k, uint64_t n, int& x, int& y) const {
    const int w = width(), h = height();
    const int side = mToys[k].picture.width();
    const double t = double(n) / frameRate();
    const double cx =
        w * (0.22 + 0.28 * double(k)) + w * 0.06 * std::sin(kTwoPi * t / mToys[k].period + mToys[k].phase);
    const double cy = h * 0.55 + h * 0.05 * std::sin(kTwoPi * t / (mToys[k].period * 0.7) + mToys[k].phase);
    x = int(std::lround(cx)) - side / 2;
    y = int(std::lround(cy)) - side / 2;
}

void SyntheticCamera::Render(uint64_t n, CameraFrame& frame) const {
    const int w = width(), h = height();
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(static_cast<size_t>(w) * h);
    mBackdrop.Flush();
    // Copied row by row, as the surface may pad its rows while the frame's are packed.
    for (int y = 0; y < h; ++y)
        std::memcpy(frame.pixels.data() + static_cast<size_t>(y) * w, mBackdrop.row(y), size_t(w) * 4);

    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(target);
    for (size_t k = 0; k < mToys.size(); ++k) {
        int x = 0, y = 0;
        ToyBox(k, n, x, y);
        cairo_set_source_surface(cr, mToys[k].picture.get(), x, y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Cairo has to finish with the pixels before the noise loop changes them directly.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);

    // Sensor noise: a few levels of brightness up or down and a level of colour, different in every frame.
    const uint32_t offset = Hash(uint32_t(n) + 77u);
    const size_t mask = mNoise.size() - 1;
    uint32_t* p = frame.pixels.data();
    const size_t count = frame.pixels.size();
    for (size_t i = 0; i < count; ++i) {
        // The step of 3 is odd, so the index visits the whole table before it repeats.
        const size_t j = (i * 3 + offset) & mask;
        const int level = mNoise[j];
        const uint32_t v = p[i];
        // Integer division leaves only -1, 0 or 1, and not 0 just for entries of -3 or 3, so
        // colour varies less than brightness.
        const int r = int((v >> 16) & 255) + level + mNoise[(j + 1) & mask] / 3;
        const int g = int((v >> 8) & 255) + level + mNoise[(j + 2) & mask] / 3;
        const int b = int(v & 255) + level + mNoise[(j + 5) & mask] / 3;
        p[i] = 0xff000000u | (uint32_t(std::clamp(r, 0, 255)) << 16) | (uint32_t(std::clamp(g, 0, 255)) << 8) |
               uint32_t(std::clamp(b, 0, 255));
    }
}

bool SyntheticCamera::IsCloth(uint64_t n, int x, int y) const {
    for (size_t k = 0; k < mToys.size(); ++k) {
        int tx = 0, ty = 0;
        ToyBox(k, n, tx, ty);
        const int side = mToys[k].picture.width();
        // The whole square box counts as toy, even where cloth shows through the picture.
        if (x >= tx && x < tx + side && y >= ty && y < ty + side)
            return false;
    }
    return x >= 0 && y >= 0 && x < width() && y < height();
}

void SyntheticCamera::Update(double gameTime) {
    if (mStopped)
        return;
    // At 30 frames a second, time 0.05 gives 1.5 and so frame 1; further calls within that frame
    // publish nothing. Negative times count as 0.
    const int64_t n = int64_t(std::floor(std::max(0.0, gameTime) * frameRate()));
    if (n == mLastFrame)
        return;
    mLastFrame = n;
    if (!mAhead.empty()) {
        // With 60 frames drawn ahead, frame 65 shows number 5.
        Publish(mAhead[size_t(n) % mAhead.size()]);
        return;
    }
    auto frame = AcquireFrame(width(), height());
    Render(uint64_t(n), *frame);
    Publish(std::move(frame));
}

}  // namespace camera
