/*
 * Collects the unlocks that are available but still locked, then uses that list, the rendering
 * count and the shown flag to choose the next screen; a grant is written straight into the
 * caller's map.
 */
#include "rendering/RenderingDone.h"

#include <vector>

#include "platform/engine/Enum.h"

RenderingDone RenderingDone::Decide(int renderCount, UnlockMap& unlocks, bool hasShownRemaining,
                                    const std::function<size_t(size_t)>& random) {
    std::vector<EUnlocks> waiting;
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        if (!unlocks.ContainsKey(key))
            continue;
        const Unlockable& u = unlocks[key];
        if (u.available && !u.unlocked)
            waiting.push_back(key);
    }
    RenderingDone done;
    // A count of 0 (a first rendering that failed) is no tenth rendering.
    if (renderCount > 0 && renderCount % 10 == 0 && !waiting.empty()) {
        // The remainder keeps the index in range: with three waiting, a random result of 3 picks
        // entry 0.
        const EUnlocks pick = waiting[random(waiting.size()) % waiting.size()];
        unlocks[pick].unlocked = true;
        done.next = EScreen::Popup_GrindAvailable;
        done.granted = pick;
    } else if (hasShownRemaining || waiting.empty()) {
        done.next = EScreen::Screen_MainMenu;
    } else {
        done.next = EScreen::Popup_GrindUnlock;
    }
    return done;
}
