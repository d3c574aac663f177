#pragma once
// The marker SDK's tracker: hands camera pictures to the detection worker, keeps the markers the database
// accepts, and tells the registered detection callbacks on the main thread when one comes into view. It lives
// on the AR camera object that ArSdk::Start creates.
#include <memory>

#include "platform/ar/DetectionWorker.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/ar/MarkerTarget.h"
#include "platform/ar/VisibilityFilter.h"
#include "platform/camera/CameraFrame.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace ar {

class MarkerManager : public engine::Behaviour {
public:
    using DetectionCallback = engine::Delegate<const MarkerTarget&>;

    MarkerManager() = default;
    // A copy (Instantiate) starts without a worker or callbacks of its own.
    MarkerManager(const MarkerManager& other) : engine::Behaviour(other), mDatabase(other.mDatabase) {}

    void SetDatabase(MarkerDatabase database) { mDatabase = std::move(database); }
    const MarkerDatabase& database() const { return mDatabase; }
    void SetDetectorSettings(const TagDetector::Settings& settings);

    void RegisterDetectionCallback(const DetectionCallback& callback) { mDetected.AddListener(callback); }
    void UnregisterDetectionCallback(const DetectionCallback& callback) { mDetected.RemoveListener(callback); }
    size_t callbackCount() const { return mDetected.listenerCount(); }

    // Hands a picture taken at game time `time` to the worker (the newest replaces one still waiting).
    void Submit(std::shared_ptr<const camera::CameraFrame> frame, double time);
    // Blocks until the worker has finished what it was given; the results are reported at the next Update.
    void WaitForWorker();
    // Delivers the finished results now (Update does this every frame).
    void DeliverResults();

    void Update() override { DeliverResults(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    DetectionWorker& Worker();

    MarkerDatabase mDatabase;
    TagDetector::Settings mSettings;
    std::unique_ptr<DetectionWorker> mWorker;
    VisibilityFilter mFilter;
    engine::Event<const MarkerTarget&> mDetected;
};

}  // namespace ar
