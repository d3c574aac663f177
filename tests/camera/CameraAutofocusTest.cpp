// Periodic auto-focus on the AR camera: a triggered focus every interval, continuous focus a second later.
#include <gtest/gtest.h>

#include <vector>

#include "camera/CameraAutofocus.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"

namespace {

// A camera with focus controls that remembers every mode it was put into.
class FocusRecorder : public ar::IFrameSource, public ar::IFocusControl {
public:
    std::shared_ptr<const camera::CameraFrame> LatestFrame() override { return nullptr; }
    ar::IFocusControl* FocusControl() override { return this; }
    bool SupportsFocusMode(ar::FocusMode) const override { return true; }
    bool SetFocusMode(ar::FocusMode mode) override {
        modes.push_back(mode);
        return true;
    }
    std::vector<ar::FocusMode> modes;
};

class CameraAutofocusTest : public EngineTest {};

TEST_F(CameraAutofocusTest, TriggersEveryIntervalAndReturnsToContinuousASecondLater) {
    auto recorder = std::make_shared<FocusRecorder>();
    auto* go = engine::GameObject::Create("ARCamera");
    go->AddComponent<ar::ArCamera>()->SetFrameSource(recorder);
    go->AddComponent<CameraAutofocus>();
    using M = ar::FocusMode;
    Frame();
    recorder->modes.clear();  // what the AR camera sets up by itself
    host.RunSeconds(2.8f);
    EXPECT_TRUE(recorder->modes.empty());
    host.RunSeconds(0.2f);
    EXPECT_EQ(recorder->modes, std::vector<M>{M::TriggerAuto});
    host.RunSeconds(1.0f);
    EXPECT_EQ(recorder->modes, (std::vector<M>{M::TriggerAuto, M::ContinuousAuto}));
    host.RunSeconds(2.5f);
    EXPECT_EQ(recorder->modes, (std::vector<M>{M::TriggerAuto, M::ContinuousAuto, M::TriggerAuto}));
}

}  // namespace
