/*
 * Checks what follows a rendering: RenderingDone::Decide takes the render count, the unlock map
 * and whether the remaining units were shown, and gives the next screen and possibly one granted
 * unit. Each case builds a map with a few locked units, lets Decide change it in place, and
 * compares the number of unlocked units before and after. A picker passed by the test replaces
 * chance, so the granted unit is known beforehand.
 */
#include <gtest/gtest.h>

#include "platform/engine/Enum.h"
#include "rendering/RenderingDone.h"

namespace {

// A registry where every unit is unlocked except `waiting` (available) and `unreleased` (not available).
UnlockMap Units(std::vector<EUnlocks> waiting, std::vector<EUnlocks> unreleased = {}) {
    UnlockMap map;
    map.OnAfterDeserialize();
    for (EUnlocks key : engine::Enum<EUnlocks>::Values())
        map[key].unlocked = true;
    // The exceptions must come after the loop that unlocks everything, or it would overwrite them.
    for (EUnlocks key : waiting)
        map[key].unlocked = false;
    for (EUnlocks key : unreleased) {
        map[key].unlocked = false;
        map[key].available = false;
    }
    return map;
}

int UnlockedCount(const UnlockMap& map) {
    int n = 0;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values())
        n += map[key].unlocked ? 1 : 0;
    return n;
}

struct DoneCase {
    const char* what;
    int renderCount;
    int waiting;      // available units still locked
    bool unreleased;  // one more locked unit that is not available yet
    bool hasShownRemaining;
    EScreen next;
};

class RenderingDoneTest : public ::testing::TestWithParam<DoneCase> {};

TEST_P(RenderingDoneTest, LeadsToTheRightScreenAndGrantsAtMostOne) {
    const DoneCase c = GetParam();
    std::vector<EUnlocks> waiting;
    // Takes neighbouring units from position 3 on: three waiting units are those at positions 3, 4
    // and 5.
    for (int i = 0; i < c.waiting; ++i)
        waiting.push_back(engine::Enum<EUnlocks>::Values()[size_t(3 + i)]);
    UnlockMap map = c.unreleased ? Units(waiting, {EUnlocks::UnlockName20}) : Units(waiting);
    const int before = UnlockedCount(map);
    size_t asked = 0;
    // The picker receives the number of candidates and returns an index. With three it answers 2,
    // which makes the last waiting unit the expected grant.
    const RenderingDone done = RenderingDone::Decide(c.renderCount, map, c.hasShownRemaining, [&](size_t n) {
        asked = n;
        return n - 1;  // the last candidate
    });

    EXPECT_EQ(done.next, c.next) << c.what;
    const bool grants = c.next == EScreen::Popup_GrindAvailable;
    EXPECT_EQ(UnlockedCount(map), before + (grants ? 1 : 0)) << c.what;
    ASSERT_EQ(done.granted.has_value(), grants) << c.what;
    if (grants) {
        EXPECT_EQ(asked, size_t(c.waiting)) << "only available locked units are candidates";
        EXPECT_EQ(*done.granted, waiting.back());
        EXPECT_TRUE(map[*done.granted].unlocked);
    }
    // Units leaves this unit unlocked in cases without an unreleased one, so the flag limits the
    // check to the others.
    EXPECT_FALSE(map[EUnlocks::UnlockName20].unlocked && c.unreleased) << "an unreleased unit is never granted";
}

// A count of 0 is also divisible by ten, yet its case expects no grant.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderingDoneTest,
    ::testing::Values(DoneCase{"tenth", 10, 3, true, false, EScreen::Popup_GrindAvailable},
                      DoneCase{"twentieth, remaining shown", 20, 1, false, true, EScreen::Popup_GrindAvailable},
                      DoneCase{"tenth, nothing left", 10, 0, true, false, EScreen::Screen_MainMenu},
                      DoneCase{"ninth", 9, 2, false, false, EScreen::Popup_GrindUnlock},
                      DoneCase{"ninth, remaining shown", 9, 2, false, true, EScreen::Screen_MainMenu},
                      DoneCase{"ninth, nothing left", 9, 0, false, false, EScreen::Screen_MainMenu},
                      DoneCase{"first one failed", 0, 2, false, false, EScreen::Popup_GrindUnlock}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "tenth, nothing left"
        // becomes "tenth__nothing_left".
        std::string name = info.param.what;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
