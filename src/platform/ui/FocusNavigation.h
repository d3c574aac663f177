#pragma once
// The geometry of keyboard focus, on rectangles in screen pixels (y up): the reading order of the controls of a
// screen (rows from the top, each row from left to right) and the control an arrow key leads to from another.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/Rect.h"

namespace ui {

class FocusNavigation {
public:
    enum class Direction { Left, Right, Up, Down };

    // The indices of `rects` in reading order. A rect joins the row above it when it shares at least half of the
    // smaller height with one of that row's rects, so a tall picture and the buttons beside it read as one row.
    static std::vector<size_t> ReadingOrder(const std::vector<engine::Rect>& rects);

    // The index of the rect that an arrow key leads to from `from`, or none when nothing lies that way. Rects in
    // line with `from` (overlapping it across the direction) come first; among them, and among the others when
    // none is in line, the nearest wins, distance along the direction weighing more than distance across it.
    static std::optional<size_t> Nearest(const std::vector<engine::Rect>& rects, const engine::Rect& from,
                                         Direction direction);
};

}  // namespace ui
