// Swipes: a horizontal movement judged once on its second moving frame, and the arrow keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editing/MiniGestureRecognizer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "support/EngineTest.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// One frame: the first finger's screen point, or none for no touch at all.
using FingerAt = std::optional<Vector2>;

// One run of a single finger, one entry a frame, and the complete list of swipes it must send in
// order. An empty list means that nothing may be sent at all.
struct SwipeCase {
    std::string name;
    std::vector<FingerAt> frames;
    std::vector<SwipeDirection> swipes;
};

class SwipeRule : public EngineTest, public ::testing::WithParamInterface<SwipeCase> {
protected:
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_P(SwipeRule, JudgesEachMovementOnceByItsTravelBetweenItsFirstTwoMovingFrames) {
    auto* recognizer = engine::GameObject::Create("Swipes")->AddComponent<MiniGestureRecognizer>();
    // A fixed threshold of 20 pixels keeps the cases independent of the pixel density that the
    // last test of this file covers.
    recognizer->densityMagnitude = false;
    recognizer->magnitude = 20;
    std::vector<SwipeDirection> seen;
    recognizer->OnSwipe.AddListenerUntargeted([&](SwipeDirection d) { seen.push_back(d); });
    std::optional<Vector2> last;
    for (const FingerAt& f : GetParam().frames) {
        engine::Input::Frame input;
        if (f) {
            // The phase follows from the point of the frame before: none means the finger has just
            // gone down, the same point means it rests, and a different one means it moves. The
            // delta is zero on the first frame.
            const TouchPhase phase = !last         ? TouchPhase::Began
                                     : *f == *last ? TouchPhase::Stationary
                                                   : TouchPhase::Moved;
            input.touches.push_back({0, *f, last ? *f - *last : Vector2{}, phase});
        }
        // Storing an empty entry as well makes the next point begin a new touch. The finger simply
        // disappears from the input then; no Ended phase is sent.
        last = f;
        engine::Input::SetFrame(input);
        Frame();
    }
    EXPECT_EQ(seen, GetParam().swipes);
}

// The first move only sets the reference, and the second is judged against it: 130 to 160 is 30,
// more than 20, so it counts. In TooShortThenFastStillNothing the judged travel is 105 to 110, and
// the later leap to 400 comes too late. ExactlyTheMagnitudeIsNotEnough travels from 110 to 130,
// exactly 20, so the comparison is strict. In RestingRearms the repeated 160 is a resting frame,
// after which 130 to 100 is judged afresh as a swipe to the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeRule,
    ::testing::Values(
        SwipeCase{"FingerMovesRight", {Vector2{100, 50}, Vector2{130, 50}, Vector2{160, 50}}, {SwipeDirection::Right}},
        SwipeCase{"FingerMovesLeft", {Vector2{300, 50}, Vector2{270, 50}, Vector2{240, 52}}, {SwipeDirection::Left}},
        SwipeCase{"MovingOnSendsNothingMore",
                  {Vector2{100, 50}, Vector2{130, 50}, Vector2{160, 50}, Vector2{300, 50}, Vector2{500, 50}},
                  {SwipeDirection::Right}},
        SwipeCase{"RestingRearms",
                  {Vector2{100, 50}, Vector2{130, 50}, Vector2{160, 50}, Vector2{160, 50}, Vector2{130, 50},
                   Vector2{100, 50}},
                  {SwipeDirection::Right, SwipeDirection::Left}},
        SwipeCase{"LiftingRearms",
                  {Vector2{100, 50}, Vector2{130, 50}, Vector2{160, 50}, std::nullopt, Vector2{500, 50},
                   Vector2{530, 50}, Vector2{560, 50}},
                  {SwipeDirection::Right, SwipeDirection::Right}},
        SwipeCase{"TooShortThenFastStillNothing",
                  {Vector2{100, 50}, Vector2{105, 50}, Vector2{110, 50}, Vector2{400, 50}},
                  {}},
        SwipeCase{"ExactlyTheMagnitudeIsNotEnough", {Vector2{100, 50}, Vector2{110, 50}, Vector2{130, 50}}, {}},
        SwipeCase{"VerticalNeverCounts", {Vector2{100, 50}, Vector2{100, 150}, Vector2{100, 300}}, {}}),
    [](const auto& info) { return info.param.name; });

class SwipeKeys : public EngineTest {
protected:
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }
    // The empty second frame takes the key out of the input again, so one call stands for one
    // press.
    void Key(engine::KeyCode k) {
        engine::Input::Frame f;
        f.keysDown.push_back(k);
        engine::Input::SetFrame(f);
        Frame();
        engine::Input::SetFrame({});
        Frame();
    }
};

TEST_F(SwipeKeys, ArrowKeysSwipeLikeAFingerTowardsThePageBefore) {
    auto* recognizer = engine::GameObject::Create("Swipes")->AddComponent<MiniGestureRecognizer>();
    std::vector<SwipeDirection> seen;
    Key(engine::KeyCode::Left);
    EXPECT_TRUE(seen.empty()) << "nothing is judged without a listener";
    recognizer->OnSwipe.AddListenerUntargeted([&](SwipeDirection d) { seen.push_back(d); });
    Key(engine::KeyCode::Left);
    Key(engine::KeyCode::Right);
    // The directions are those of a finger, so the left arrow sends Right and the right arrow
    // sends Left. The press made before the listener was added is not delivered late, or there
    // would be three entries.
    EXPECT_EQ(seen, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Left}));
    recognizer->SetEnabled(false);
    Key(engine::KeyCode::Right);
    EXPECT_EQ(seen.size(), 2u) << "a disabled recogniser sends nothing";
}

// The threshold is a tenth of the density but never below 4: a density of 10 would give 1 and is
// raised to 4.
TEST(SwipeMagnitude, FollowsThePixelDensity) {
    EXPECT_NEAR(MiniGestureRecognizer::MagnitudeForDensity(96), 9.6f, 1e-4f);
    EXPECT_NEAR(MiniGestureRecognizer::MagnitudeForDensity(326), 32.6f, 1e-4f);
    EXPECT_EQ(MiniGestureRecognizer::MagnitudeForDensity(10), 4.0f);
}

}  // namespace
