#pragma once
// Turns the markers seen in each processed picture into "came into view" reports, as an AR SDK reports a target
// once when it is found: a marker is reported when it appears, and again only after it was out of view for
// `reappearAfter` seconds of game time. A marker missing from a single picture (a blur) is not reported twice.
#include <map>
#include <vector>

namespace ar {

class VisibilityFilter {
public:
    explicit VisibilityFilter(double reappearAfter = 0.5) : mReappearAfter(reappearAfter) {}

    // The ids of `seen`, from a picture taken at `time`, that have just come into view (ascending).
    std::vector<int> Update(const std::vector<int>& seen, double time);
    // Forgets every marker: the next sighting of each is reported.
    void Reset() { mTracks.clear(); }
    bool IsVisible(int id) const;

private:
    struct Track {
        bool visible = true;
        double absentSince = 0;
    };
    double mReappearAfter;
    std::map<int, Track> mTracks;
};

}  // namespace ar
