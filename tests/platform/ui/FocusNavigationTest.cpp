// The geometry of keyboard focus on layouts like the app's screens: reading order, and where an arrow key leads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FocusNavigation.h"

namespace {

using engine::Rect;
using ui::FocusNavigation;
using Direction = FocusNavigation::Direction;

// A rect from its left, top, width and height in a screen of 1280 x 960 with y down, as a screenshot reads.
Rect Box(float left, float top, float width, float height) {
    // Flips y: the stored y is the lower edge counted up from the bottom. Box(110, 300, 320, 260)
    // becomes y = 960 - 300 - 260 = 400, so a smaller top gives a larger y.
    return {left, 960 - top - height, width, height};
}

// One reading-order case. The order lists indices into rects in the sequence they are read; it is
// not a rank per rect.
struct OrderCase {
    const char* name;
    std::vector<Rect> rects;
    std::vector<size_t> order;
};

// Rows are decided by vertical overlap. In the tall picture case the back button ends at 150,
// above everything else, so it is a row alone; the first side button (190 to 310) shares 70 of its
// 120 with the picture (240 to 900) and joins its row. In the fourth case the middle rect shares
// only 50 of 200 with its neighbours and is read after both.
TEST(FocusNavigation, ReadingOrderGoesByRowsFromTheTopThenLeftToRight) {
    const OrderCase cases[] = {
        {"a grid of three by two, given out of order",
         {Box(830, 590, 320, 260), Box(110, 300, 320, 260), Box(470, 590, 320, 260), Box(830, 300, 320, 260),
          Box(110, 590, 320, 260), Box(470, 300, 320, 260)},
         {1, 5, 3, 4, 2, 0}},
        {"a tall picture reads in one row with the buttons beside it, the back button first",
         {Box(1120, 190, 125, 120), Box(335, 240, 600, 660), Box(1120, 340, 125, 120), Box(25, 25, 125, 125),
          Box(1120, 490, 125, 120)},
         {3, 1, 0, 2, 4}},
        {"buttons a little out of line are still one row",
         {Box(500, 410, 200, 200), Box(100, 400, 200, 200), Box(900, 430, 200, 200)},
         {1, 0, 2}},
        {"a row that shares less than half its height with the one above starts a row of its own",
         {Box(100, 100, 200, 200), Box(400, 250, 200, 200), Box(700, 100, 200, 200)},
         {0, 2, 1}},
        {"a ragged last row",
         {Box(100, 600, 200, 200), Box(100, 300, 200, 200), Box(400, 300, 200, 200), Box(700, 300, 200, 200),
          Box(400, 600, 200, 200)},
         {1, 2, 3, 0, 4}},
        {"nothing at all", {}, {}},
    };
    // The case name is printed on failure, since the index lists alone don't tell which layout
    // went wrong.
    for (const OrderCase& c : cases)
        EXPECT_EQ(FocusNavigation::ReadingOrder(c.rects), c.order) << c.name;
}

// Each case removes the starting control from its layout, asks for the nearest of the rest, and
// translates the answer back to the layout's own numbering.
TEST(FocusNavigation, ArrowsLeadToTheNearestControlThatWayPreferringOnesInLine) {
    // The main menu: two rows of three big buttons under a logo, and a small back button in the top left corner.
    const std::vector<Rect> menu = {Box(110, 300, 320, 260), Box(470, 300, 320, 260), Box(830, 300, 320, 260),
                                    Box(110, 590, 320, 260), Box(470, 590, 320, 260), Box(830, 590, 320, 260),
                                    Box(20, 20, 120, 120)};
    // Pick a Story with a ragged last row: five covers, then two.
    const std::vector<Rect> stories = {Box(45, 195, 210, 345),  Box(290, 195, 210, 345),  Box(530, 195, 210, 345),
                                       Box(770, 195, 210, 345), Box(1010, 195, 210, 345), Box(45, 580, 210, 345),
                                       Box(290, 580, 210, 345)};
    // The layout is held by reference, so menu and stories must outlive the cases. Both from and
    // to index the full layout, and an empty to means that nothing lies that way.
    struct Case {
        const char* name;
        const std::vector<Rect>& rects;
        size_t from;
        Direction direction;
        std::optional<size_t> to;
    };
    // Up from button 0 counts the back button as in line because their spans overlap from 110 to
    // 140. Down from cover 3 (770 to 980) has nothing in line, so cover 6, ending at 500, beats
    // cover 5, ending at 255.
    const Case cases[] = {
        {"right along the top row", menu, 0, Direction::Right, 1},
        {"right from the middle", menu, 1, Direction::Right, 2},
        {"left from the middle", menu, 1, Direction::Left, 0},
        {"down from the middle", menu, 1, Direction::Down, 4},
        {"up from the bottom right", menu, 5, Direction::Up, 2},
        {"nothing right of the last column", menu, 2, Direction::Right, std::nullopt},
        {"nothing below the bottom row", menu, 4, Direction::Down, std::nullopt},
        {"up from the first button reaches the back button above it", menu, 0, Direction::Up, 6},
        {"down from the back button reaches the button under it", menu, 6, Direction::Down, 0},
        {"down from a cover with none under it goes to the nearest one below", stories, 3, Direction::Down, 6},
        {"down from the first cover stays in its column", stories, 0, Direction::Down, 5},
        {"up from the ragged row stays in its column", stories, 6, Direction::Up, 1},
    };
    for (const Case& c : cases) {
        std::vector<Rect> others;
        std::vector<size_t> index;
        for (size_t i = 0; i < c.rects.size(); ++i) {
            // The starting rect is left out so that it can't be found as its own neighbour.
            if (i == c.from)
                continue;
            others.push_back(c.rects[i]);
            // Keeps the original index beside each rect, since positions shift after the gap. From
            // button 1, others position 1 is button 2.
            index.push_back(i);
        }
        const std::optional<size_t> found = FocusNavigation::Nearest(others, c.rects[c.from], c.direction);
        // Maps back only when something was found; an empty result has no position to look up and
        // must stay empty to match the edge cases.
        const std::optional<size_t> to = found ? std::optional<size_t>(index[*found]) : std::nullopt;
        EXPECT_EQ(to, c.to) << c.name;
    }
}

}  // namespace
