#pragma once
// A rectangle of whole pixels on a target, origin at the top-left corner, y down.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace graphics {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return empty() ? 0 : int64_t(width) * height; }

    PixelRect Intersect(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect Union(const PixelRect& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
    }
    bool Contains(const PixelRect& o) const { return o.empty() || Intersect(o) == o; }

    // The pixels a shape with these device bounds can touch; nothing for bounds that are not finite.
    static PixelRect Around(double x0, double y0, double x1, double y1) {
        if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
            return {};
        constexpr double kFar = 1 << 24;
        const double left = std::floor(std::clamp(x0, -kFar, kFar)), top = std::floor(std::clamp(y0, -kFar, kFar));
        const double right = std::ceil(std::clamp(x1, -kFar, kFar)), bottom = std::ceil(std::clamp(y1, -kFar, kFar));
        if (right <= left || bottom <= top)
            return {};
        return {int(left), int(top), int(right - left), int(bottom - top)};
    }

    bool operator==(const PixelRect&) const = default;
};

}  // namespace graphics
