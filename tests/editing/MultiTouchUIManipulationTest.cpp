// Dragging, pinching and twisting stickers and bubbles, one element at a time, and the desktop wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editing/TouchTestKit.h"

namespace touchtest {
namespace {

// A point on a circle around the layer's origin.
Vector2 Polar(float radius, float degrees) {
    // The factor is pi / 180. Angles run counter-clockwise from the positive x axis, so Polar(50,
    // 180) lies at about (-50, 0).
    const float a = degrees * 0.017453292f;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// A drag with one finger and the state it must leave behind. A begins of 0 means that the finger
// never took hold of the element.
struct DragCase {
    std::string name;
    float startScale;
    std::vector<Vector2> path;  // the finger's local points, one a frame; the first is where it goes down
    Vector2 position;           // the element's position afterwards (it starts at the origin)
    float scale;
    int begins;
};

class OneFingerDrag : public TouchFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(OneFingerDrag, MovesByTheTravelSinceTakingHoldAndClampsTheScale) {
    const DragCase& c = GetParam();
    MultiTouchUIManipulation* m = Element("Sticker", {0, 0});
    // The start scale may lie outside the permitted range on purpose; taking hold and dragging
    // must bring it back in.
    m->transform()->SetLocalScale({c.startScale, c.startScale, 1});
    for (Vector2 p : c.path)
        Step({{{0, p}}});
    EXPECT_NEAR(Pos(m).x, c.position.x, 1e-3f);
    EXPECT_NEAR(Pos(m).y, c.position.y, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleX(m), c.scale);
    EXPECT_EQ(begins, c.begins);
    // No finger stays down and finger 0 lifts. Comparing the ends with the expected begins also
    // covers the case that never took hold, which must not send an end either.
    Step({{}, {0}});
    EXPECT_EQ(ends, c.begins) << "the end fires once when the last finger lifts";
    EXPECT_FALSE(m->Manipulating());
}

// Travel counts from the point where the finger takes hold, not from where it went down.
// OnTheTarget goes from (50, 50) to (120, 90), which is (70, 40). SlidingOntoTheTarget goes down
// outside at (300, 0) and takes hold at (90, 0), so ending at (60, 10) moves the element by (-30,
// 10). The last two cases show the range of the scale: 3 comes down to 2, and 0.2 goes up to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneFingerDrag,
    ::testing::Values(DragCase{"OnTheTarget", 1, {{50, 50}, {80, 50}, {120, 90}}, {70, 40}, 1, 1},
                      DragCase{"OutsideTheTarget", 1, {{300, 0}, {350, 0}, {400, 20}}, {0, 0}, 1, 0},
                      DragCase{"SlidingOntoTheTarget", 1, {{300, 0}, {90, 0}, {60, 10}}, {-30, 10}, 1, 1},
                      DragCase{"GrownTooBig", 3, {{0, 0}, {10, 0}}, {10, 0}, 2, 1},
                      DragCase{"ShrunkTooSmall", 0.2f, {{0, 0}, {0, 10}}, {0, 10}, 0.5f, 1}),
    [](const auto& info) { return info.param.name; });

// The spread is the final distance of the fingers divided by the first one; the scale is what the
// element must end with.
struct PinchCase {
    std::string name;
    float startScale;
    float spread;  // factor on the distance of the fingers
    float scale;
};

class TwoFingerPinch : public TouchFixture, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(TwoFingerPinch, ScalesAtHalfTheRateOfTheSpreadAndKeepsTheElementBetweenTheFingers) {
    const PinchCase& c = GetParam();
    MultiTouchUIManipulation* m = Element("Sticker", {0, 0});
    m->transform()->SetLocalScale({c.startScale, c.startScale, 1});
    Step({{{0, {-50, 0}}, {1, {50, 0}}}});
    for (int i = 1; i <= 4; ++i) {
        // The fingers move apart or together in four equal steps, symmetrical about the origin. A
        // spread of 2 gives radii of 62.5, 75, 87.5 and 100. As the middle stays put, any change
        // of position would be an error of the scaling.
        const float r = 50 * (1 + (c.spread - 1) * float(i) / 4);
        Step({{{0, {-r, 0}}, {1, {r, 0}}}});
    }
    EXPECT_NEAR(ScaleX(m), c.scale, 1e-4f);
    EXPECT_NEAR(Pos(m).x, 0, 1e-3f);
    EXPECT_NEAR(Pos(m).y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(Turn(m), 0) << "fingers that do not turn never rotate the element";
}

// The result is the start scale times 1 + (spread - 1) / 2, clamped to 0.5 to 2. Doubling the
// distance gives 1.5 and halving it 0.75. Four times the distance would give 2.5 and stops at 2. A
// sticker at 0.5 would shrink to 0.375 and stays at 0.5, while doubling takes it to 0.5 x 1.5 =
// 0.75.
INSTANTIATE_TEST_SUITE_P(Cases, TwoFingerPinch,
                         ::testing::Values(PinchCase{"DoubleDistance", 1, 2, 1.5f},
                                           PinchCase{"HalfDistance", 1, 0.5f, 0.75f},
                                           PinchCase{"ClampedAtTwo", 1, 4, 2},
                                           PinchCase{"SmallStickerCannotShrink", 0.5f, 0.5f, 0.5f},
                                           PinchCase{"SmallStickerCanGrow", 0.5f, 2, 0.75f}),
                         [](const auto& info) { return info.param.name; });

// Each step of a gesture and what the element looks like after it.
struct GestureStep {
    // The fingers that are down in this frame, followed by the ids of those that lift in it. The
    // other fields are the whole state expected after the step, so a step that leaves out scale or
    // turn demands 1 and 0.
    Fingers fingers;
    Vector2 position;
    float scale = 1;
    float turn = 0;
};
struct GestureCase {
    std::string name;
    std::vector<GestureStep> steps;
};

class GesturePhases : public TouchFixture, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GesturePhases, EveryChangeOfFingersTakesFreshReferencesWithoutAJump) {
    MultiTouchUIManipulation* m = Element("Sticker", {0, 0});
    int i = 0;
    // The state is compared after every step, not just at the end, because a jump on the frame
    // where a finger joins or lifts could be hidden by later movement.
    for (const GestureStep& s : GetParam().steps) {
        Step(s.fingers);
        SCOPED_TRACE("after step " + std::to_string(i++));
        EXPECT_NEAR(Pos(m).x, s.position.x, 1e-2f);
        EXPECT_NEAR(Pos(m).y, s.position.y, 1e-2f);
        EXPECT_NEAR(ScaleX(m), s.scale, 1e-4f);
        EXPECT_NEAR(Turn(m), s.turn, 1e-2f);
    }
    // Fingers that join or lift while another one stays down continue the same gesture and must
    // not send a second begin.
    EXPECT_EQ(begins, 1) << "one gesture, one begin";
}

// When a pinch finger lifts, the scale of 1.5 stays and the other finger's current point is the
// new reference: (100, 0) to (130, 20) moves by (30, 20). In SecondFingerJoinsADrag the element
// lies under finger 0, which rests, so it stays at (40, 0) while the distance doubles. In the last
// case the element starts 100 above the fingers' middle. A quarter turn puts the middle at (-50,
// -50) and the offset at (-100, 0), hence (-150, -50); the small move before it has already opened
// the gate for the turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, GesturePhases,
    ::testing::Values(
        GestureCase{"FirstFingerOfAPinchLifts",
                    {{{{{0, {-50, 0}}, {1, {50, 0}}}}, {0, 0}},
                     {{{{0, {-100, 0}}, {1, {100, 0}}}}, {0, 0}, 1.5f},
                     {{{{1, {100, 0}}}, {0}}, {0, 0}, 1.5f},
                     {{{{1, {130, 20}}}}, {30, 20}, 1.5f}}},
        GestureCase{"SecondFingerOfAPinchLifts",
                    {{{{{0, {-50, 0}}, {1, {50, 0}}}}, {0, 0}},
                     {{{{0, {-100, 0}}, {1, {100, 0}}}}, {0, 0}, 1.5f},
                     {{{{0, {-100, 0}}}, {1}}, {0, 0}, 1.5f},
                     {{{{0, {-130, 20}}}}, {-30, 20}, 1.5f}}},
        GestureCase{"SecondFingerJoinsADrag",
                    {{{{{0, {0, 0}}}}, {0, 0}},
                     {{{{0, {40, 0}}}}, {40, 0}},
                     {{{{0, {40, 0}}, {1, {140, 0}}}}, {40, 0}},
                     {{{{0, {40, 0}}, {1, {240, 0}}}}, {40, 0}, 1.5f}}},
        GestureCase{"TwoFingersCarryIt",
                    {{{{{0, {-50, 0}}, {1, {50, 0}}}}, {0, 0}}, {{{{0, {50, 100}}, {1, {150, 100}}}}, {100, 100}}}},
        // The gate opens on the frame the fingers first turn; the turn shows from the next frame on.
        GestureCase{"TwistOfThirtyDegrees",
                    {{{{{0, Polar(50, 180)}, {1, Polar(50, 0)}}}, {0, 0}},
                     {{{{0, Polar(50, 210)}, {1, Polar(50, 30)}}}, {0, 0}, 1, 0},
                     {{{{0, Polar(50, 210)}, {1, Polar(50, 30)}}}, {0, 0}, 1, 30},
                     {{{{0, Polar(50, 200)}, {1, Polar(50, 20)}}}, {0, 0}, 1, 20}}},
        GestureCase{"TwistTooSmallToApply",
                    {{{{{0, Polar(50, 180)}, {1, Polar(50, 0)}}}, {0, 0}},
                     {{{{0, Polar(50, 180.0005f)}, {1, Polar(50, 0.0005f)}}}, {0, 0}},
                     {{{{0, Polar(50, 180.0005f)}, {1, Polar(50, 0.0005f)}}}, {0, 0}}}},
        // An element off the fingers' middle turns around them, keeping its place relative to both.
        GestureCase{"ElementBesideTheFingersTurnsAroundThem",
                    {{{{{0, {-50, -100}}, {1, {50, -100}}}}, {0, 0}},
                     {{{{0, {-50, -100}}, {1, {50, -99}}}}, {-1, 0.5f}, 1.000025f, 0},
                     {{{{0, {-50, -100}}, {1, Vector2{-50, -100} + Polar(100, 90)}}}, {-150, -50}, 1, 90}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TouchFixture, WhileOneElementIsHeldAnotherUnderARestingFingerDoesNotMove) {
    MultiTouchUIManipulation* a = Element("StickerA", {-400, 0});
    MultiTouchUIManipulation* b = Element("StickerB", {400, 0});
    Step({{{0, {-400, 0}}}});
    // Finger 1 goes down right on StickerB while StickerA is held. The hold is shared by all
    // elements, so StickerB may not start a gesture of its own.
    Step({{{0, {-380, 0}}, {1, {400, 0}}}});
    Step({{{0, {-350, 10}}, {1, {400, 0}}}});
    Step({{{0, {-300, 10}}, {1, {400, 0}}}});
    EXPECT_EQ(MultiTouchUIManipulation::currentManipulatedUI(), a);
    EXPECT_NE(Pos(a), Vector2(-400, 0));
    EXPECT_EQ(Pos(b), Vector2(400, 0));
    EXPECT_FLOAT_EQ(ScaleX(b), 1);
    EXPECT_FLOAT_EQ(Turn(b), 0);
    Step({{}, {0, 1}});
    // The check for a free hold comes after one more frame without fingers, not straight after the
    // lift.
    Step({});
    EXPECT_EQ(MultiTouchUIManipulation::currentManipulatedUI(), nullptr) << "free again once no finger holds it";
}

// The element drawn on top is the one the finger is on, whichever was made first or updates first.
TEST_F(TouchFixture, OfElementsOnOneSpotTheFingerTakesTheOneDrawnOnTop) {
    MultiTouchUIManipulation* first = Element("StickerFirst", {0, 0});
    MultiTouchUIManipulation* second = Element("StickerSecond", {0, 0});
    // The second round puts the element made first on top, so neither the order of creation nor
    // that of updating can pass for the drawing order.
    for (MultiTouchUIManipulation* top : {second, first}) {
        MultiTouchUIManipulation* below = top == second ? first : second;
        SCOPED_TRACE(top->gameObject()->name + " on top");
        // The last sibling is drawn last and so lies on top.
        top->transform()->SetAsLastSibling();
        const Vector2 topAt = Pos(top), belowAt = Pos(below);
        const int beganBefore = begins;
        Step({{{0, topAt}}});
        Step({{{0, topAt + Vector2{60, 30}}}});
        EXPECT_EQ(MultiTouchUIManipulation::currentManipulatedUI(), top);
        Step({{}, {0}});
        Step({});
        EXPECT_EQ(Pos(top), topAt + Vector2(60, 30));
        EXPECT_EQ(Pos(below), belowAt);
        EXPECT_FALSE(below->Manipulating());
        EXPECT_EQ(begins, beganBefore + 1) << "only the top element takes hold";
        // Back on one spot for the next round.
        top->transform()->SetLocalPosition({belowAt.x, belowAt.y, 0});
    }
}

TEST_F(TouchFixture, SwitchingAnElementOffMidGestureLetsGo) {
    MultiTouchUIManipulation* a = Element("StickerA", {-400, 0});
    MultiTouchUIManipulation* b = Element("StickerB", {400, 0});
    Step({{{0, {-400, 0}}}});
    Step({{{0, {-390, 0}}}});
    // Disabling sends the end and frees the shared hold within the call; no frame runs before the
    // checks.
    a->SetEnabled(false);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(MultiTouchUIManipulation::currentManipulatedUI(), nullptr);
    // A new finger takes StickerB while finger 0 is left out of the frame without having lifted.
    // If the disabled element still had the hold, StickerB could not follow from 400 to 420.
    Step({{{5, {400, 0}}}});
    Step({{{5, {420, 0}}}});
    EXPECT_EQ(Pos(b), Vector2(420, 0)) << "another element can be taken at once";
}

TEST_F(TouchFixture, ACancelledTouchEndsTheGesture) {
    MultiTouchUIManipulation* m = Element("Sticker", {0, 0});
    Step({{{0, {0, 0}}}});
    // This frame is written by hand because FingerFrames has no way to report a cancelled touch.
    engine::Input::Frame f;
    f.touches.push_back({0, S({0, 0}), {}, TouchPhase::Canceled});
    engine::Input::SetFrame(f);
    Frame();
    EXPECT_FALSE(m->Manipulating());
    EXPECT_EQ(ends, 1);
}

// One frame of wheel input without any touch, and the scale and turn in degrees that the top
// element must have afterwards.
struct WheelCase {
    std::string name;
    Vector2 pointer;  // local point of the layer
    float notches;
    bool shift;
    float scale;
    float turn;
};

class MouseWheel : public TouchFixture, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(MouseWheel, ScalesOrTurnsTheTopElementUnderThePointer) {
    const WheelCase& c = GetParam();
    MultiTouchUIManipulation* below = Element("StickerBelow", {0, 0});
    // The two elements overlap, and a pointer at (40, 0) is over both. Only the drawing order
    // decides which one the wheel changes.
    MultiTouchUIManipulation* top = Element("StickerOnTop", {50, 0});
    engine::Input::Frame f;
    f.mousePosition = S(c.pointer);
    f.mouseScrollDelta = {0, c.notches};
    if (c.shift)
        f.keysHeld.push_back(engine::KeyCode::LeftShift);
    engine::Input::SetFrame(f);
    Frame();
    EXPECT_NEAR(ScaleX(top), c.scale, 1e-5f);
    EXPECT_NEAR(Turn(top), c.turn, 1e-5f);
    EXPECT_FLOAT_EQ(ScaleX(below), 1) << "only the top-most element under the pointer";
    EXPECT_FLOAT_EQ(Turn(below), 0);
    EXPECT_EQ(Pos(top), Vector2(50, 0));
    EXPECT_EQ(begins, 0) << "a wheel notch is not a touch: nothing gets selected by it";
}

// A notch adds 0.1 to the scale, or 10 degrees to the turn while shift is held, never both. Two
// notches back give 0.8 and three with shift give -30 degrees. Thirty notches would give a scale
// of 4 and stop at 2, the same upper limit as for pinching.
INSTANTIATE_TEST_SUITE_P(Cases, MouseWheel,
                         ::testing::Values(WheelCase{"Grows", {40, 0}, 1, false, 1.1f, 0},
                                           WheelCase{"Shrinks", {40, 0}, -2, false, 0.8f, 0},
                                           WheelCase{"ClampedAtTwo", {40, 0}, 30, false, 2, 0},
                                           WheelCase{"ShiftTurns", {40, 0}, 1, true, 1, 10},
                                           WheelCase{"ShiftTurnsBack", {40, 0}, -3, true, 1, -30},
                                           WheelCase{"NothingUnderThePointer", {600, 0}, 1, false, 1, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace touchtest
