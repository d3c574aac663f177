#pragma once
// The order in which a booklet's pages go onto its sheets: two pages side by side on each side of a landscape
// sheet, so that the sheets printed on both sides, stacked and folded in the middle read in order, the cover
// first. Blank pages fill the booklet up to a multiple of four, at its end.
#include <vector>

class BookletOrder {
public:
    static constexpr int kBlank = -1;

    // One side of a sheet: the page shown on its left half and the one on its right (kBlank for none).
    struct Side {
        int left = kBlank;
        int right = kBlank;
        bool operator==(const Side&) const = default;
    };

    // The sides in printing order (the front of the first sheet, its back, the front of the second sheet, ...)
    // for a comic of `pageCount` pages (0 is the cover); none for no page.
    static std::vector<Side> Sides(int pageCount);
};
