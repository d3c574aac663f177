/*
 * Checks the reflection that the enum macro provides: the ordered value list, names, parsing and
 * the defined-value test, all on one small sample enum.
 */
#include "platform/engine/Enum.h"

#include <gtest/gtest.h>

namespace {

// The values are 0, 1, 999, 16, -1 and 0: explicit, hexadecimal, negative and duplicate ones
// together.
QCM_ENUM(ESample, int32_t, First, Second, Later = 999, Hex = 0x10, Last = -1, AfterLast)

TEST(Enum, ValuesComeInUnsignedOrderWithMinusOneLast) {
    // Compared as unsigned, -1 becomes 4294967295 and so sorts after 999.
    const auto& v = engine::Enum<ESample>::Values();
    ASSERT_EQ(v.size(), 6u);
    // AfterLast counts on from -1 to 0 and so shares First's value; declaration order breaks the tie.
    EXPECT_EQ(v[0], ESample::First);
    EXPECT_EQ(v[1], ESample::AfterLast);
    EXPECT_EQ(v[2], ESample::Second);
    EXPECT_EQ(v[3], ESample::Hex);
    EXPECT_EQ(v[4], ESample::Later);
    EXPECT_EQ(v[5], ESample::Last);
}

TEST(Enum, NamesAndParsing) {
    using E = engine::Enum<ESample>;
    EXPECT_EQ(E::Name(ESample::Later), "Later");
    // A value without a name prints as its number.
    EXPECT_EQ(E::Name(static_cast<ESample>(42)), "42");
    EXPECT_EQ(E::Parse("Hex"), ESample::Hex);
    EXPECT_FALSE(E::Parse("Nope").has_value());
    EXPECT_TRUE(E::IsDefined(ESample::Last));
    EXPECT_FALSE(E::IsDefined(static_cast<ESample>(3)));
    EXPECT_EQ(E::TypeName(), "ESample");
    EXPECT_EQ(static_cast<int>(ESample::AfterLast), 0);
}

}  // namespace
