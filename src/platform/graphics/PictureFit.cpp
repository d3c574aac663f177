#include "platform/graphics/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace graphics {

namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// For each frame pixel along one axis: the first photo pixel it reads and the weights of the pixels from there.
struct Taps {
    std::vector<int> first;
    std::vector<size_t> offset;  // into weights; offset[i + 1] - offset[i] taps for frame pixel i
    std::vector<int32_t> weights;
};

// Frame pixel i covers photo coordinates ((i - frameCentre) / scale + photoCentre) up to the next pixel's.
Taps AxisTaps(int frame, int photo, double scale) {
    Taps t;
    t.first.resize(size_t(frame));
    t.offset.resize(size_t(frame) + 1);
    const double frameCentre = frame * 0.5, photoCentre = photo * 0.5;
    std::vector<double> w;
    for (int i = 0; i < frame; ++i) {
        const double u0 = (i - frameCentre) / scale + photoCentre;
        const double u1 = (i + 1 - frameCentre) / scale + photoCentre;
        w.clear();
        int first;
        if (u1 - u0 >= 1.0) {
            // Shrinking: the area each photo pixel shares with the frame pixel, within the photo.
            const double a = std::clamp(u0, 0.0, double(photo)), b = std::clamp(u1, 0.0, double(photo));
            if (b - a < 1e-9) {
                first = u1 <= 0 ? 0 : photo - 1;
                w.push_back(1);
            } else {
                first = std::min(int(std::floor(a)), photo - 1);
                for (int p = first; p < photo && p < b; ++p)
                    w.push_back(std::min(b, double(p + 1)) - std::max(a, double(p)));
            }
        } else {
            // Growing: between the two nearest photo pixels, the edge repeated beyond the photo.
            const double c = std::clamp((u0 + u1) * 0.5 - 0.5, 0.0, double(photo - 1));
            first = std::min(int(std::floor(c)), std::max(photo - 2, 0));
            const double f = c - first;
            w.push_back(1 - f);
            if (photo > 1)
                w.push_back(f);
        }
        double sum = 0;
        for (double x : w)
            sum += x;
        t.first[size_t(i)] = first;
        t.offset[size_t(i)] = t.weights.size();
        // Fixed-point weights that add up to exactly one, the rounding put on the largest.
        int32_t total = 0;
        size_t largest = t.weights.size();
        for (double x : w) {
            const int32_t q = int32_t(std::lround(x / sum * kWeightOne));
            if (largest == t.weights.size() || q > t.weights[largest])
                largest = t.weights.size();
            t.weights.push_back(q);
            total += q;
        }
        t.weights[largest] += kWeightOne - total;
    }
    t.offset[size_t(frame)] = t.weights.size();
    return t;
}

}  // namespace

void PictureFit::VisibleSize(double& visibleWidth, double& visibleHeight) const {
    visibleWidth = width;
    visibleHeight = height;
    if (visibleAspect <= 0 || width <= 0 || height <= 0)
        return;
    if (visibleAspect > double(width) / height)
        visibleHeight = width / double(visibleAspect);
    else
        visibleWidth = height * double(visibleAspect);
}

double PictureFit::ScaleFor(int pictureWidth, int pictureHeight) const {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 1;
    double vw, vh;
    VisibleSize(vw, vh);
    return std::max(vw / pictureWidth, vh / pictureHeight);
}

DecodedImage PictureFit::Place(const DecodedImage& picture) const {
    DecodedImage out;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
        return out;
    const int pw = picture.width, ph = picture.height;
    const double scale = ScaleFor(pw, ph);
    const Taps across = AxisTaps(width, pw, scale);
    // Rows are counted from the top here, as the frame is centred; the pixels are stored bottom row first.
    const Taps down = AxisTaps(height, ph, scale);
    int firstRow = ph, lastRow = 0;
    for (int y = 0; y < height; ++y) {
        firstRow = std::min(firstRow, down.first[size_t(y)]);
        lastRow =
            std::max(lastRow, down.first[size_t(y)] + int(down.offset[size_t(y) + 1] - down.offset[size_t(y)]) - 1);
    }
    const int rows = lastRow - firstRow + 1;

    // Across first, into rows of 16-bit channels (8 bits of fraction kept), then down.
    std::vector<uint16_t> mid(size_t(rows) * width * 3);
    for (int r = 0; r < rows; ++r) {
        const int yTop = firstRow + r;
        const engine::Color32* src = picture.pixels.data() + size_t(ph - 1 - yTop) * pw;
        uint16_t* dst = mid.data() + size_t(r) * width * 3;
        for (int x = 0; x < width; ++x) {
            const int32_t* w = across.weights.data() + across.offset[size_t(x)];
            const int n = int(across.offset[size_t(x) + 1] - across.offset[size_t(x)]);
            const engine::Color32* p = src + across.first[size_t(x)];
            uint32_t red = 0, green = 0, blue = 0;
            for (int k = 0; k < n; ++k) {
                red += uint32_t(p[k].r) * uint32_t(w[k]);
                green += uint32_t(p[k].g) * uint32_t(w[k]);
                blue += uint32_t(p[k].b) * uint32_t(w[k]);
            }
            constexpr int shift = kWeightBits - 8;
            dst[x * 3] = uint16_t((red + (1u << (shift - 1))) >> shift);
            dst[x * 3 + 1] = uint16_t((green + (1u << (shift - 1))) >> shift);
            dst[x * 3 + 2] = uint16_t((blue + (1u << (shift - 1))) >> shift);
        }
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = false;
    out.pixels.resize(size_t(width) * height);
    std::vector<uint32_t> sum(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        const int32_t* w = down.weights.data() + down.offset[size_t(y)];
        const int n = int(down.offset[size_t(y) + 1] - down.offset[size_t(y)]);
        for (int k = 0; k < n; ++k) {
            const uint16_t* row = mid.data() + size_t(down.first[size_t(y)] - firstRow + k) * width * 3;
            const uint32_t weight = uint32_t(w[k]);
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += row[i] * weight;
        }
        engine::Color32* dst = out.pixels.data() + size_t(height - 1 - y) * width;
        constexpr int shift = kWeightBits + 8;
        for (int x = 0; x < width; ++x) {
            const uint32_t* s = sum.data() + x * 3;
            dst[x] = {uint8_t(std::min<uint32_t>((s[0] + (1u << (shift - 1))) >> shift, 255)),
                      uint8_t(std::min<uint32_t>((s[1] + (1u << (shift - 1))) >> shift, 255)),
                      uint8_t(std::min<uint32_t>((s[2] + (1u << (shift - 1))) >> shift, 255)), 255};
        }
    }
    return out;
}

}  // namespace graphics
