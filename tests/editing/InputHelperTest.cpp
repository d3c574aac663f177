// The toolkit's static touch queries and synthetic touches.
#include <gtest/gtest.h>

#include "editing/InputHelper.h"
#include "support/EngineTest.h"

namespace {

// Both the toolkit's IsEnabled switch and the engine's input frame are static and outlive a test,
// so TearDown puts them back before the base class cleans up. Without that, a finger or an enabled
// switch would leak into the next test.
class InputHelperTest : public EngineTest {
protected:
    void TearDown() override {
        InputHelper::IsEnabled = false;
        engine::Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(InputHelperTest, QueriesTheEngineTouchesAndGivesTouchesOnlyWhileEnabled) {
    InputHelper::TouchCreator creator;
    creator.SetFingerId(4);
    creator.SetPosition({30, 40});
    creator.SetPhase(engine::TouchPhase::Moved);
    engine::Input::Frame f;
    f.touches.push_back(creator.Create());
    engine::Input::SetFrame(f);

    EXPECT_TRUE(InputHelper::GetTouches().empty()) << "off by default";
    InputHelper::IsEnabled = true;
    ASSERT_EQ(InputHelper::GetTouches().size(), 1u);
    EXPECT_TRUE(InputHelper::TouchExist(4));
    EXPECT_FALSE(InputHelper::TouchExist(0));
    EXPECT_EQ(InputHelper::FindTouch(4).position, engine::Vector2(30, 40));
    // An id that is not down gives a default touch whose fingerId is 0, the same as a real first
    // finger. Only TouchExist can tell the two apart.
    const engine::Touch none = InputHelper::FindTouch(7);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(none.position, engine::Vector2());
    EXPECT_EQ(creator.phase(), engine::TouchPhase::Moved);
}

TEST_F(InputHelperTest, AccelerationDeltaIsThePreviousReadingMinusTheCurrentOne) {
    InputHelper::GetAccelerationDelta();  // forgets any reading of an earlier test
    engine::Input::Frame f;
    f.acceleration = {0, 0, 0};
    engine::Input::SetFrame(f);
    EXPECT_EQ(InputHelper::GetAccelerationDelta(), engine::Vector3());
    f.acceleration = {0.5f, -1, 0};
    engine::Input::SetFrame(f);
    EXPECT_EQ(InputHelper::GetAccelerationDelta(), engine::Vector3()) << "no delta while the previous one is zero";
    f.acceleration = {0.25f, -1, 0.5f};
    engine::Input::SetFrame(f);
    // The reading before this one was stored even though it gave no delta: (0.5, -1, 0) minus
    // (0.25, -1, 0.5) is (0.25, 0, -0.5).
    EXPECT_EQ(InputHelper::GetAccelerationDelta(), engine::Vector3(0.25f, 0, -0.5f));
}

}  // namespace
