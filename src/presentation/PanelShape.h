#pragma once
// The outline of a comic panel as an image: a filled polygon (or, without an outline, the rounded rectangle of
// an image) that also clips a mask on the same object to that polygon, so slanted panels keep their photos,
// stickers and bubbles inside their edges.
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/ui/Image.h"

class PanelShape : public ui::Image {
public:
    PanelShape() = default;
    PanelShape(const PanelShape& other) = default;

    // Corner points, counter-clockwise, normalised to the rect (0..1, origin bottom-left); empty = the rect.
    std::vector<engine::Vector2> outline;

    void OnDraw(graphics::Painter& painter) override;
    void PushClip(graphics::Painter& painter) const override;

    // The convex polygon moved inwards by `distance` along every edge (points in any unit, counter-clockwise).
    static std::vector<engine::Vector2> Inset(const std::vector<engine::Vector2>& polygon, float distance);

private:
    std::vector<engine::Vector2> LocalPoints() const;
};
