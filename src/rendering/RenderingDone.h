#pragma once
// Where Done on the rendering screen leads: every tenth rendering (counting only those that did not fail) grants
// one available unit that is still locked, picked at random, and shows it in the reward popup; otherwise the
// popup that tells how many renderings remain, or the main menu once that was shown or nothing is left to win.
#include <cstddef>
#include <functional>
#include <optional>

#include "screens/EScreen.h"
#include "unlocks/EUnlocks.h"
#include "unlocks/UnlockMap.h"

struct RenderingDone {
    EScreen next = EScreen::Screen_MainMenu;
    std::optional<EUnlocks> granted;  // already marked unlocked in the map (the reward popup saves it)

    // `random(n)` picks a number below n uniformly.
    static RenderingDone Decide(int renderCount, UnlockMap& unlocks, bool hasShownRemaining,
                                const std::function<size_t(size_t)>& random);
};
