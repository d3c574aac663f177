/*
 * Decides which of the seen ids have newly come into view. Update first ages the known tracks and
 * then goes through the seen ids; one without a track is reported and gets one.
 */
#include "platform/ar/VisibilityFilter.h"

#include <algorithm>

namespace ar {

std::vector<int> VisibilityFilter::Update(const std::vector<int>& seen, double time) {
    // Game time is a float sum of frame steps; a tolerance keeps "exactly half a second" counting as gone.
    constexpr double kSlack = 1e-4;
    std::vector<int> appeared;
    for (auto it = mTracks.begin(); it != mTracks.end();) {
        Track& t = it->second;
        const bool inView = std::find(seen.begin(), seen.end(), it->first) != seen.end();
        if (!inView && t.visible) {
            t.visible = false;
            t.absentSince = time;
        }
        // This runs before the seen ids are looked up, so a marker that returns after a long
        // enough gap loses its old track here and is reported again in the same call.
        if (!t.visible && time - t.absentSince + kSlack >= mReappearAfter) {
            it = mTracks.erase(it);
            continue;
        }
        ++it;
    }
    for (int id : seen) {
        auto it = mTracks.find(id);
        if (it == mTracks.end()) {
            mTracks[id] = Track{};
            appeared.push_back(id);
        } else {
            it->second.visible = true;
        }
    }
    std::sort(appeared.begin(), appeared.end());
    appeared.erase(std::unique(appeared.begin(), appeared.end()), appeared.end());
    return appeared;
}

bool VisibilityFilter::IsVisible(int id) const {
    auto it = mTracks.find(id);
    return it != mTracks.end() && it->second.visible;
}

}  // namespace ar
