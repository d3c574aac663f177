/*
 * Passes valid pictures to a worker made on first use, then turns its finished results into
 * detection callbacks. Tags go through the database check first and the visibility filter second,
 * so a callback marks a marker coming into view, not each picture that shows it. Replacing the
 * settings drops the worker along with whatever it still held.
 */
#include "platform/ar/MarkerManager.h"

#include <map>

namespace ar {

void MarkerManager::SetDetectorSettings(const TagDetector::Settings& settings) {
    mSettings = settings;
    mWorker.reset();  // the next picture starts a worker with the new settings
}

DetectionWorker& MarkerManager::Worker() {
    if (!mWorker)
        mWorker = std::make_unique<DetectionWorker>(mSettings);
    return *mWorker;
}

void MarkerManager::Submit(std::shared_ptr<const camera::CameraFrame> frame, double time) {
    if (frame && frame->Valid())
        Worker().Submit(std::move(frame), time);
}

void MarkerManager::WaitForWorker() {
    if (mWorker)
        mWorker->WaitIdle();
}

void MarkerManager::DeliverResults() {
    if (!mWorker)
        return;
    for (DetectionWorker::Result& result : mWorker->TakeResults()) {
        std::vector<int> seen;
        std::map<int, const TagDetection*> byId;
        for (const TagDetection& tag : result.tags) {
            if (!mDatabase.Contains(tag.id))
                continue;
            seen.push_back(tag.id);
            // Points into result.tags, so it must not be used once this result's turn in the loop
            // is over.
            byId[tag.id] = &tag;
        }
        for (int id : mFilter.Update(seen, result.time)) {
            MarkerTarget target;
            target.instanceId.DataType = InstanceIdDataType::Numeric;
            target.instanceId.NumericValue = static_cast<uint64_t>(id);
            // Relies on the filter returning only ids from `seen`; for another id byId would yield
            // a null pointer.
            target.detection = *byId[id];
            target.time = result.time;
            mDetected.Invoke(target);
        }
    }
}

void MarkerManager::OnDisable() {
    // Markers in view when tracking stops are reported again when it resumes.
    if (mWorker)
        mWorker->TakeResults();
    mFilter.Reset();
}

void MarkerManager::OnDestroy() {
    mWorker.reset();
    mDetected.RemoveAllListeners();
}

}  // namespace ar
