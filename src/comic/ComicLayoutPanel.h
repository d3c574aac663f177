#pragma once
// Where one panel sits on a page: its bounding rectangle and, for slanted panels, its outline. Coordinates are
// page-relative (0..1 on both axes, origin at the page's bottom-left corner, y up, as in engine::Rect), so page
// templates, panel masks and playback paths can be built for any page size from the same data.
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"

struct ComicLayoutPanel {
    engine::Rect rect;                   // bounding rectangle of the panel
    std::vector<engine::Vector2> shape;  // outline, counter-clockwise; empty = the rectangle itself

    // The outline as corner points: `shape`, or the four corners of `rect` when no shape is given.
    std::vector<engine::Vector2> Outline() const {
        if (!shape.empty())
            return shape;
        return {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
    }
};
