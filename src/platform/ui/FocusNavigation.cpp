#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// The share of the smaller height that two rects have in common.
float VerticalOverlap(const engine::Rect& a, const engine::Rect& b) {
    const float shared = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    const float smaller = std::min(a.height, b.height);
    return smaller > 0 ? shared / smaller : 0.0f;
}

// Distance along the direction from `from`'s leading edge to the candidate's near edge (0 when they overlap),
// distance across it between the centres, and whether the two overlap across the direction.
struct Gap {
    float along = 0;
    float across = 0;
    bool inLine = false;
};

Gap Measure(const engine::Rect& from, const engine::Rect& to, FocusNavigation::Direction d) {
    using D = FocusNavigation::Direction;
    Gap g;
    const engine::Vector2 a = from.center(), b = to.center();
    switch (d) {
        case D::Right:
            g.along = to.xMin() - from.xMax();
            break;
        case D::Left:
            g.along = from.xMin() - to.xMax();
            break;
        case D::Up:
            g.along = to.yMin() - from.yMax();
            break;
        case D::Down:
            g.along = from.yMin() - to.yMax();
            break;
    }
    g.along = std::max(0.0f, g.along);
    const bool horizontal = d == D::Left || d == D::Right;
    g.across = horizontal ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
    g.inLine = horizontal ? (to.yMin() < from.yMax() && to.yMax() > from.yMin())
                          : (to.xMin() < from.xMax() && to.xMax() > from.xMin());
    return g;
}

// Whether `to` lies in the direction from `from`: its centre beyond `from`'s, and it reaches further that way.
bool LiesTowards(const engine::Rect& from, const engine::Rect& to, FocusNavigation::Direction d) {
    using D = FocusNavigation::Direction;
    constexpr float kEpsilon = 0.5f;
    const engine::Vector2 a = from.center(), b = to.center();
    switch (d) {
        case D::Right:
            return b.x > a.x + kEpsilon && to.xMax() > from.xMax();
        case D::Left:
            return b.x < a.x - kEpsilon && to.xMin() < from.xMin();
        case D::Up:
            return b.y > a.y + kEpsilon && to.yMax() > from.yMax();
        case D::Down:
            return b.y < a.y - kEpsilon && to.yMin() < from.yMin();
    }
    return false;
}

}  // namespace

std::vector<size_t> FocusNavigation::ReadingOrder(const std::vector<engine::Rect>& rects) {
    std::vector<size_t> byTop(rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
        byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) {
        if (rects[a].yMax() != rects[b].yMax())
            return rects[a].yMax() > rects[b].yMax();
        return rects[a].xMin() < rects[b].xMin();
    });
    std::vector<std::vector<size_t>> rows;
    for (size_t i : byTop) {
        const bool joins = !rows.empty() && std::any_of(rows.back().begin(), rows.back().end(), [&](size_t j) {
            return VerticalOverlap(rects[i], rects[j]) >= 0.5f;
        });
        if (joins) {
            rows.back().push_back(i);
        } else {
            rows.push_back({i});
        }
    }
    std::vector<size_t> order;
    order.reserve(rects.size());
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            if (rects[a].xMin() != rects[b].xMin())
                return rects[a].xMin() < rects[b].xMin();
            return rects[a].yMax() > rects[b].yMax();
        });
        order.insert(order.end(), row.begin(), row.end());
    }
    return order;
}

std::optional<size_t> FocusNavigation::Nearest(const std::vector<engine::Rect>& rects, const engine::Rect& from,
                                               Direction direction) {
    // Distance along the direction counts thirteen times its square against the distance across it, so a control
    // straight ahead wins over a nearer one off to the side.
    constexpr float kAlongWeight = 13.0f;
    std::optional<size_t> best;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!LiesTowards(from, rects[i], direction))
            continue;
        const Gap g = Measure(from, rects[i], direction);
        const float score = kAlongWeight * g.along * g.along + g.across * g.across;
        const bool better = (g.inLine && !bestInLine) || (g.inLine == bestInLine && score < bestScore);
        if (!best || better) {
            best = i;
            bestInLine = g.inLine;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace ui
