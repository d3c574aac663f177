/*
 * Creates tag36h11 family objects for detectors and turns the family's codes into drawable
 * markers. Create hands out a new object on each call, while the drawing functions read one
 * private object that lives as long as the program. Cells lays out one marker as a small grid, and
 * GreyImage enlarges that grid to the requested size.
 */
#include "platform/ar/TagFamily.h"

#include <apriltag/apriltag.h>
#include <apriltag/tag36h11.h>

#include <stdexcept>
#include <string>

namespace ar {

namespace {

// The family's code tables, for drawing markers only: no detector is ever given this object.
const apriltag_family_t& Layout() {
    // Built on first use. If Create throws, nothing is stored and the next call tries again.
    static const TagFamily::Owned layout = TagFamily::Create();
    return *layout;
}

}  // namespace

void TagFamily::Deleter::operator()(apriltag_family* family) const {
    tag36h11_destroy(family);
}

TagFamily::Owned TagFamily::Create() {
    Owned family(tag36h11_create());
    if (!family)
        throw std::runtime_error("The tag36h11 family cannot be created (out of memory).");
    return family;
}

int TagFamily::CodeCount() {
    return static_cast<int>(Layout().ncodes);
}

int TagFamily::GridSize() {
    return Layout().total_width;
}

std::vector<uint8_t> TagFamily::Cells(int id) {
    const apriltag_family_t* fam = &Layout();
    if (id < 0 || id >= CodeCount())
        throw std::invalid_argument("The marker id " + std::to_string(id) + " is not a tag36h11 code (0 to " +
                                    std::to_string(CodeCount() - 1) + ").");
    // A white quiet ring, the black border, and a white cell for every set data bit, as the family defines them.
    const int total = fam->total_width;
    // Starts all black, so the border and the zero bits need no drawing of their own.
    std::vector<uint8_t> cells(static_cast<size_t>(total * total), 0);
    auto at = [&](int row, int col) -> uint8_t& { return cells[static_cast<size_t>(row * total + col)]; };
    // A normal border is black with the white ring one cell outside it; a reversed border is
    // itself the white ring. For tag36h11, 10 cells wide with a border of 8, whiteWidth is 10,
    // whiteStart 0 and borderStart 1.
    const int whiteWidth = fam->width_at_border + (fam->reversed_border ? 0 : 2);
    const int whiteStart = (total - whiteWidth) / 2;
    for (int i = 0; i < whiteWidth; ++i) {
        at(whiteStart, whiteStart + i) = 1;
        at(whiteStart + whiteWidth - 1, whiteStart + i) = 1;
        at(whiteStart + i, whiteStart) = 1;
        at(whiteStart + i, whiteStart + whiteWidth - 1) = 1;
    }
    const int borderStart = (total - fam->width_at_border) / 2;
    const uint64_t code = fam->codes[id];
    // The highest bit comes first: of 36 bits, i = 0 tests bit 35. Bit positions count from the
    // border's corner, hence the added borderStart.
    for (uint32_t i = 0; i < fam->nbits; ++i)
        if (code & (uint64_t{1} << (fam->nbits - i - 1)))
            at(static_cast<int>(fam->bit_y[i]) + borderStart, static_cast<int>(fam->bit_x[i]) + borderStart) = 1;
    return cells;
}

std::vector<uint8_t> TagFamily::GreyImage(int id, int side) {
    const int total = GridSize();
    // At least one pixel per cell, or the scaling below would skip cells.
    if (side < total || side > 16384)
        throw std::invalid_argument("A marker picture is " + std::to_string(total) + " to 16384 pixels wide, not " +
                                    std::to_string(side) + ".");
    const std::vector<uint8_t> cells = Cells(id);
    std::vector<uint8_t> grey(static_cast<size_t>(side) * static_cast<size_t>(side));
    // Integer scaling spreads the remainder over the cells: at side 25 with 10 cells, x 0 to 2
    // show column 0 and x 3 to 4 show column 1.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grey[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
                cells[static_cast<size_t>((y * total / side) * total + x * total / side)] ? 255 : 0;
    return grey;
}

}  // namespace ar
