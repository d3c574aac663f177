/*
 * Draws and clips a panel by the same polygon, so a picture cannot show outside the shape that is
 * filled. Both paths scale the normalised outline to the current rect on each call, so it follows
 * resizing. Inset is independent of any instance and works in whatever unit its points use.
 */
#include "presentation/PanelShape.h"

#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/ui/RectTransform.h"

std::vector<engine::Vector2> PanelShape::LocalPoints() const {
    // Without a rect transform the rect is empty and all points fall together.
    const engine::Rect r = rectTransform() ? rectTransform()->rect() : engine::Rect{};
    std::vector<engine::Vector2> points;
    points.reserve(outline.size());
    for (engine::Vector2 p : outline)
        points.push_back({r.x + p.x * r.width, r.y + p.y * r.height});
    return points;
}

void PanelShape::OnDraw(graphics::Painter& painter) {
    // Fewer than three points enclose no area, so the plain image takes over; PushClip uses the
    // same test to keep fill and clip alike.
    if (outline.size() < 3) {
        Image::OnDraw(painter);
        return;
    }
    const std::vector<engine::Vector2> points = LocalPoints();
    painter.FillPolygon(points, drawColor());
}

void PanelShape::PushClip(graphics::Painter& painter) const {
    if (outline.size() < 3) {
        Image::PushClip(painter);
        return;
    }
    const std::vector<engine::Vector2> points = LocalPoints();
    painter.PushClipPolygon(points);
}

std::vector<engine::Vector2> PanelShape::Inset(const std::vector<engine::Vector2>& polygon, float distance) {
    const size_t n = polygon.size();
    if (n < 3)
        return polygon;
    // Each edge moved along its inward normal, then consecutive edges intersected.
    struct Line {
        engine::Vector2 p, d;
    };
    std::vector<Line> lines;
    lines.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        engine::Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        engine::Vector2 d{b.x - a.x, b.y - a.y};
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A repeated point makes an edge without direction, which would divide by zero below.
        if (len <= 0)
            continue;
        // The left-hand normal points inside for counter-clockwise corners: an edge going right
        // (1, 0) gives (0, 1). Clockwise input would grow the polygon instead.
        const engine::Vector2 inward{-d.y / len, d.x / len};
        lines.push_back({{a.x + inward.x * distance, a.y + inward.y * distance}, d});
    }
    if (lines.size() < 3)
        return polygon;
    std::vector<engine::Vector2> out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l1 = lines[(i + lines.size() - 1) % lines.size()];
        const Line& l2 = lines[i];
        const float cross = l1.d.x * l2.d.y - l1.d.y * l2.d.x;
        // Parallel neighbours have no single crossing, so the second edge's moved start point
        // serves as the corner.
        if (std::fabs(cross) < 1e-6f) {
            out.push_back(l2.p);
            continue;
        }
        // For a square of side 10 inset by 1, the left and bottom edges give t = 90 / 100 = 0.9,
        // and the corner (0, 0) moves to (1, 1).
        const float t = ((l2.p.x - l1.p.x) * l2.d.y - (l2.p.y - l1.p.y) * l2.d.x) / cross;
        out.push_back({l1.p.x + l1.d.x * t, l1.p.y + l1.d.y * t});
    }
    return out;
}
