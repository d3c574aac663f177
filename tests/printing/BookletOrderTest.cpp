// The sides of a booklet: folded in the middle, the stacked sheets read from the cover on, blank pages at the end.
#include <gtest/gtest.h>

#include <vector>

#include "printing/BookletOrder.h"

namespace {

constexpr int B = BookletOrder::kBlank;
using Side = BookletOrder::Side;

struct OrderCase {
    int pages;
    std::vector<Side> sides;  // front of sheet 1, its back, front of sheet 2, ...
};

class BookletOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BookletOrderTest, PutsThePagesInFoldingOrder) {
    EXPECT_EQ(BookletOrder::Sides(GetParam().pages), GetParam().sides);
}

INSTANTIATE_TEST_SUITE_P(Pages, BookletOrderTest,
                         ::testing::Values(OrderCase{0, {}},
                                           // The cover alone: the rest of the sheet stays blank.
                                           OrderCase{1, {{B, 0}, {B, B}}}, OrderCase{3, {{B, 0}, {1, 2}}},
                                           OrderCase{4, {{3, 0}, {1, 2}}},
                                           // Two sheets: the outer one carries the cover and the blank back.
                                           OrderCase{6, {{B, 0}, {1, B}, {5, 2}, {3, 4}}},
                                           OrderCase{8, {{7, 0}, {1, 6}, {5, 2}, {3, 4}}}));

}  // namespace
