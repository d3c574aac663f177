/*
 * Draws markers by working backwards from the picture. Draw projects the marker's four corners to
 * a quad, builds the homography from the unit square to that quad, inverts it, and looks up the
 * marker cell under each sample point. Looking up from the picture side leaves no holes, however
 * the marker is turned. Compose fills a grey buffer, draws the markers into it in the order given,
 * so a later one covers an earlier one, and converts the buffer to a colour frame at the end.
 */
#include "platform/ar/MarkerPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ar/TagFamily.h"

namespace ar {

namespace {

using Mat3 = std::array<double, 9>;

// The homography taking the unit square's corners (0,0) (1,0) (1,1) (0,1) to the quad `q`.
Mat3 SquareToQuad(const std::array<std::array<double, 2>, 4>& q) {
    const double x0 = q[0][0], y0 = q[0][1], x1 = q[1][0], y1 = q[1][1];
    const double x2 = q[2][0], y2 = q[2][1], x3 = q[3][0], y3 = q[3][1];
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    // Both sums are zero for a parallelogram, as when the marker is not yawed. Then g and h are 0
    // and the mapping is affine, without perspective.
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = den != 0 ? (sx * dy2 - dx2 * sy) / den : 0;
    const double h = den != 0 ? (dx1 * sy - sx * dy1) / den : 0;
    return {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
}

// Divides the adjugate by the determinant. Matrices are row by row, so m[6] to m[8] hold the
// perspective row.
Mat3 Inverse(const Mat3& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    const double k = det != 0 ? 1 / det : 0;
    return {A * k, -(b * i - c * h) * k, (b * f - c * e) * k, B * k, (a * i - c * g) * k, -(a * f - c * d) * k,
            C * k, -(a * h - b * g) * k, (a * e - b * d) * k};
}

}  // namespace

void MarkerPicture::Draw(std::vector<uint8_t>& grey, int width, int height, const MarkerPose& pose) {
    const std::vector<uint8_t> cells = TagFamily::Cells(pose.id);
    const int grid = TagFamily::GridSize();
    // The marker's centre is placed at this same distance, so the projection scale there is 1 and
    // `size` is directly in pixels when the marker faces the camera.
    const double focal = 1.2 * width;
    const double yaw = pose.yawDegrees * M_PI / 180, roll = pose.rollDegrees * M_PI / 180;
    const double half = pose.size / 2.0;
    std::array<std::array<double, 2>, 4> quad;
    const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int k = 0; k < 4; ++k) {
        const double X = corners[k][0], Y = corners[k][1];
        // Yaw moves the right edge away and the left edge nearer. With width 1000, size 200 and
        // yaw 30, focal is 1200; the right edge has Z 1250 and lands at px 83, the left has Z 1150
        // and lands at px -90.
        const double Xr = X * std::cos(yaw), Z = focal + X * std::sin(yaw);
        const double px = focal * Xr / Z, py = focal * Y / Z;
        // Roll is applied after the projection, so it turns the finished quad about the centre
        // without changing its shape. Rows run downwards, so a positive roll turns it clockwise.
        quad[static_cast<size_t>(k)] = {pose.centreX + px * std::cos(roll) - py * std::sin(roll),
                                        pose.centreY + px * std::sin(roll) + py * std::cos(roll)};
    }
    const Mat3 toPicture = SquareToQuad(quad);
    const Mat3 toMarker = Inverse(toPicture);
    double minX = width, minY = height, maxX = 0, maxY = 0;
    for (const auto& p : quad) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    // Clips the quad's bounding box to the picture, so a marker may hang over an edge and the
    // writes to `grey` stay in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(width - 1, static_cast<int>(maxX));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(height - 1, static_cast<int>(maxY));
    constexpr int kSamples = 3;  // per pixel side, so edges are smooth as a lens makes them
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int inside = 0, white = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    const double w = toMarker[6] * px + toMarker[7] * py + toMarker[8];
                    const double u = (toMarker[0] * px + toMarker[1] * py + toMarker[2]) / w;
                    const double v = (toMarker[3] * px + toMarker[4] * py + toMarker[5]) / w;
                    // Excluding 1 keeps the cell indices below `grid`. With 10 cells a side, u =
                    // 0.37 falls in column 3.
                    if (u < 0 || u >= 1 || v < 0 || v >= 1)
                        continue;
                    ++inside;
                    const int cx = static_cast<int>(u * grid), cy = static_cast<int>(v * grid);
                    white += cells[static_cast<size_t>(cy * grid + cx)];
                }
            }
            // Pixels in the bounding box but off the marker stay as they were, and the division by
            // `inside` below never sees zero.
            if (!inside)
                continue;
            uint8_t& out = grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Printed white and black as a camera sees them in ordinary light, mixed with what is behind.
            const int ink = (white * 235 + (inside - white) * 25) / inside;
            // With 6 of 9 samples inside, 2 of them white, ink is (2 * 235 + 4 * 25) / 6 = 95;
            // over a background of 150 the pixel becomes (95 * 6 + 150 * 3) / 9 = 113.
            out = static_cast<uint8_t>((ink * inside + out * (kSamples * kSamples - inside)) / (kSamples * kSamples));
        }
    }
}

// The pixel count comes from `grey` and the dimensions from the caller, so `grey` must hold width
// * height values. Grey 150 becomes 0xFF969696.
camera::CameraFrame MarkerPicture::FromGrey(const std::vector<uint8_t>& grey, int width, int height) {
    camera::CameraFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(grey.size());
    for (size_t i = 0; i < grey.size(); ++i)
        frame.pixels[i] = 0xff000000u | (uint32_t{grey[i]} << 16) | (uint32_t{grey[i]} << 8) | grey[i];
    return frame;
}

camera::CameraFrame MarkerPicture::Compose(int width, int height, const std::vector<MarkerPose>& markers,
                                           uint8_t background) {
    std::vector<uint8_t> grey(static_cast<size_t>(width) * static_cast<size_t>(height), background);
    for (const MarkerPose& pose : markers)
        Draw(grey, width, height, pose);
    return FromGrey(grey, width, height);
}

}  // namespace ar
