#pragma once
// Progress record of a manager load spread over frames.

class AsyncManagersLoadInfo {
public:
    // From 0 to 1: the share of the load's passes that have run.
    float Progress() const { return mProgress; }
    bool IsDone() const { return mIsDone; }

    void SetProgress(float aProgress) { mProgress = aProgress; }
    void SetCompleted() { mIsDone = true; }

private:
    float mProgress = 0.0f;
    bool mIsDone = false;
};
