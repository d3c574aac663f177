/*
 * Checks the stack of screen ids and parameters that decides where going back leads. Entries go in
 * through Register, whose policy says whether to push, to empty the stack, or both, and come out
 * through Unregister, PopUntil or Remove. One rule runs through the tests: the same id does not
 * lie twice in a row, and when two would meet, the lower entry stays with its own parameters. The
 * parameters are of any type, so a reader must cast them back to the type that was stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ScreenHistory.h"

namespace {

using E = EScreen;

TEST(ScreenHistoryTest, PoliciesFillTheStack) {
    ScreenHistory h;
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(h.HaveHistory());
    h.Register(E::Screen_MainMenu, EScreenHistory::Register, {});
    // None leaves the stack as it was, so the count stays at 1 and the next Register of the same
    // id is a real push.
    h.Register(E::Screen_Options, EScreenHistory::None, {});
    EXPECT_EQ(h.Count(), 1u);
    h.Register(E::Screen_Options, EScreenHistory::Register, {});
    EXPECT_EQ(h.Count(), 2u);
    h.Register(E::Screen_MyStories, EScreenHistory::ClearAndRegister, {});
    ASSERT_EQ(h.Count(), 1u);
    EXPECT_EQ(h.Back().mScreenId, E::Screen_MyStories);
    // Clear empties the stack and does not push the id it was called with.
    h.Register(E::Screen_EditComic, EScreenHistory::Clear, {});
    EXPECT_TRUE(h.IsEmpty());
}

TEST(ScreenHistoryTest, TheSameIdIsNeverPushedTwiceInARowAndKeepsItsFirstParameters) {
    ScreenHistory h;
    h.Register(E::Screen_EditComic, EScreenHistory::Register, std::string("first"));
    // The id is already on top, so this call changes nothing: neither a second entry nor the newer
    // parameters.
    h.Register(E::Screen_EditComic, EScreenHistory::Register, std::string("second"));
    ASSERT_EQ(h.Count(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(h.Back().mScreenParameters), "first");
    // ClearAndRegister empties first, so the new parameters are kept.
    h.Register(E::Screen_EditComic, EScreenHistory::ClearAndRegister, std::string("third"));
    EXPECT_EQ(std::any_cast<std::string>(h.Back().mScreenParameters), "third");
}

TEST(ScreenHistoryTest, PopUntilStopsAtTheIdOrEmptiesTheStack) {
    ScreenHistory h;
    h.Register(E::Screen_MainMenu, EScreenHistory::Register, {});
    h.Register(E::Screen_Options, EScreenHistory::Register, {});
    h.Register(E::Popup_Support, EScreenHistory::Register, {});
    // Takes Support and Options off and stops at MainMenu, which itself stays.
    h.PopUntil(E::Screen_MainMenu);
    ASSERT_EQ(h.Count(), 1u);
    EXPECT_EQ(h.Back().mScreenId, E::Screen_MainMenu);
    h.Register(E::Screen_Options, EScreenHistory::Register, {});
    // This id is not in the stack, so nothing stops the popping and no entry is left.
    h.PopUntil(E::Screen_EULA);
    EXPECT_TRUE(h.IsEmpty());
}

TEST(ScreenHistoryTest, RemoveTakesTheTopmostEntryOfAnIdAndNeverLeavesAnIdTwiceInARow) {
    struct Case {
        std::vector<E> stack;  // bottom first
        E removed;
        std::vector<E> left;
    };
    // The rows cover the top entry, one in the middle, one whose removal makes two equal ids meet,
    // an id that occurs twice, and one that is absent. In the third, taking EditPanel from
    // EditComic, EditPanel, EditComic would leave EditComic twice in a row, so one remains. In the
    // fourth only the upper Music goes. In the last the stack is unchanged.
    const std::vector<Case> cases = {
        {{E::Screen_EditComic, E::Popup_EditPanel}, E::Popup_EditPanel, {E::Screen_EditComic}},
        {{E::Screen_EditComic, E::Popup_EditPanel, E::Screen_Animation},
         E::Popup_EditPanel,
         {E::Screen_EditComic, E::Screen_Animation}},
        {{E::Screen_EditComic, E::Popup_EditPanel, E::Screen_EditComic}, E::Popup_EditPanel, {E::Screen_EditComic}},
        {{E::Popup_Music, E::Screen_EditComic, E::Popup_Music}, E::Popup_Music, {E::Popup_Music, E::Screen_EditComic}},
        {{E::Screen_MainMenu}, E::Popup_Quit, {E::Screen_MainMenu}},
    };
    for (const Case& c : cases) {
        ScreenHistory h;
        for (size_t i = 0; i < c.stack.size(); ++i)
            h.Register(c.stack[i], EScreenHistory::Register, static_cast<int>(i));
        h.Remove(c.removed);
        std::vector<E> left;
        // The list comes top first, while the cases are written bottom first. Inserting at the
        // front turns it round.
        for (const SScreenInfo& entry : h.HistoryList())
            left.insert(left.begin(), entry.mScreenId);
        EXPECT_EQ(left, c.left) << "removing " << static_cast<int>(c.removed) << " of " << c.stack.size();
    }
    // Of two entries that meet, the lower keeps its parameters.
    ScreenHistory h;
    h.Register(E::Screen_EditComic, EScreenHistory::Register, std::string("lower"));
    h.Register(E::Popup_EditPanel, EScreenHistory::Register, {});
    h.Register(E::Screen_EditComic, EScreenHistory::Register, std::string("upper"));
    h.Remove(E::Popup_EditPanel);
    ASSERT_EQ(h.Count(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(h.Back().mScreenParameters), "lower");
}

TEST(ScreenHistoryTest, HistoryListIsTopFirst) {
    ScreenHistory h;
    h.Register(E::Screen_MainMenu, EScreenHistory::Register, {});
    h.Register(E::Screen_Options, EScreenHistory::Register, {});
    // Options was registered last, so it comes first. Code that walks the list meets the newest
    // entry before the older ones.
    auto list = h.HistoryList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].mScreenId, E::Screen_Options);
    EXPECT_EQ(list[1].mScreenId, E::Screen_MainMenu);
}

TEST(ScreenHistoryTest, BackOnAnEmptyHistoryIsAnError) {
    ScreenHistory h;
    try {
        (void)h.Back();
        // Reached only if Back did not throw. An empty history has no entry to give, so callers
        // ask IsEmpty or Count first.
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The history is empty!");
    }
    h.Register(E::Screen_MainMenu, EScreenHistory::Register, {});
    h.Unregister();
    h.Unregister();  // nothing left: no effect
    EXPECT_TRUE(h.IsEmpty());
}

}  // namespace
