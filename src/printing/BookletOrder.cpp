#include "printing/BookletOrder.h"

std::vector<BookletOrder::Side> BookletOrder::Sides(int pageCount) {
    std::vector<Side> sides;
    if (pageCount <= 0)
        return sides;
    const int total = (pageCount + 3) / 4 * 4;
    const auto page = [pageCount](int index) { return index < pageCount ? index : kBlank; };
    for (int sheet = 0; sheet < total / 4; ++sheet) {
        // The outer pages of the stack go on the outer sheet: its front carries the last and the first.
        sides.push_back({page(total - 1 - 2 * sheet), page(2 * sheet)});
        sides.push_back({page(2 * sheet + 1), page(total - 2 - 2 * sheet)});
    }
    return sides;
}
