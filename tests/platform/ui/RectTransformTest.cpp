/*
 * Checks how rects are placed and sized from anchors, offsets and pivots, how the canvas scales to
 * the screen, how aspect ratios are kept and whether copies keep their layout. Most tests start
 * from a 400 x 300 parent at the canvas centre, set a few values and compare the derived rect with
 * numbers worked out by hand. Changes to a rect show at once, while a new screen size is followed
 * by a canvas update before it is measured. Tables of cases cover the anchor, scaler and aspect
 * variants.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/ui/AspectRatioFitter.h"

namespace {

using engine::Vector2;

class RectTransformTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent = MakeRect("PNL_Parent", canvasObject->transform(), {0, 0}, {400, 300});
    }
    ui::RectTransform* parent = nullptr;
};

// The child keeps an anchored position of (10, 20) and a size delta of (100, 50) throughout.
// Positions count from the parent's centre: bottom-left is (-200 + 10, -150 + 20) = (-190, -130),
// and (-390, -280) once the parent has doubled. On a stretched axis the size delta is added to the
// parent's size: 400 + 100 = 500, later 900.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax;
    Vector2 position, size;            // in a 400 x 300 parent
    Vector2 grownPosition, grownSize;  // after the parent grows to 800 x 600
};

TEST_F(RectTransformTest, AnchorPresetsPlaceTheRectAndFollowTheParentSize) {
    const AnchorCase cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {-190, -130}, {100, 50}, {-390, -280}, {100, 50}},
        {"top-left", {0, 1}, {0, 1}, {-190, 170}, {100, 50}, {-390, 320}, {100, 50}},
        {"top-right", {1, 1}, {1, 1}, {210, 170}, {100, 50}, {410, 320}, {100, 50}},
        {"bottom-right", {1, 0}, {1, 0}, {210, -130}, {100, 50}, {410, -280}, {100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
        {"middle-left", {0, 0.5f}, {0, 0.5f}, {-190, 20}, {100, 50}, {-390, 20}, {100, 50}},
        {"stretch", {0, 0}, {1, 1}, {10, 20}, {500, 350}, {10, 20}, {900, 650}},
        {"stretch-top", {0, 1}, {1, 1}, {10, 170}, {500, 50}, {10, 320}, {900, 50}},
        {"stretch-left", {0, 0}, {0, 1}, {-190, 20}, {100, 350}, {-390, 20}, {100, 650}},
        {"stretch-bottom", {0, 0}, {1, 0}, {10, -130}, {500, 50}, {10, -280}, {900, 50}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the parent at 800 x 600.
        parent->SetSizeDelta({400, 300});
        auto* rt = MakeRect("IMG_Child", parent, {10, 20}, {100, 50});
        // Moves the anchors but keeps the anchored position and size delta, so the rect itself
        // shifts or grows.
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        EXPECT_EQ(Vector2(rt->localPosition()), c.position);
        EXPECT_EQ(rt->rect().size(), c.size);
        parent->SetSizeDelta({800, 600});
        EXPECT_EQ(Vector2(rt->localPosition()), c.grownPosition);
        EXPECT_EQ(rt->rect().size(), c.grownSize);
        EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20)) << "the anchored position is what the layout keeps";
        engine::Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsPivotAndWorldCorners) {
    auto* rt = MakeRect("IMG_Child", parent, {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {1, 1});
    // Offsets run from the anchors to the rect's corners: 400 - 10 - 30 = 360 wide and 300 - 20 -
    // 40 = 240 high. The edges at -190 and 170 put the centre at -10, and those at -130 and 110 do
    // the same for the height.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->rect().size(), Vector2(360, 240));
    EXPECT_EQ(Vector2(rt->localPosition()), Vector2(-10, -10));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    // The canvas centre is the screen centre, so world corners are screen pixels.
    auto corners = rt->GetWorldCorners();
    EXPECT_EQ(Vector2(corners[0]), Vector2(1024 - 200 + 10, 768 - 150 + 20));
    EXPECT_EQ(Vector2(corners[2]), Vector2(1024 + 200 - 30, 768 + 150 - 40));

    // A pivot change moves the rect around the anchored position.
    auto* child = MakeRect("IMG_Pivot", parent, {0, 0}, {100, 100});
    child->SetPivot({0, 1});
    // The pivot is now the upper-left corner, so in its own space the rect reaches from 0 down to
    // -100.
    EXPECT_EQ(child->rect(), engine::Rect(0, -100, 100, 100));
    EXPECT_EQ(Vector2(child->localPosition()), Vector2(0, 0));
}

TEST_F(RectTransformTest, SettingLocalPositionUpdatesTheAnchoredPosition) {
    auto* rt = MakeRect("IMG_Child", parent, {0, 0}, {100, 100}, {1, 1});
    rt->SetLocalPosition({150, 100, 5});
    // The anchor is the parent's upper-right corner at (200, 150), so (150, 100) lies 50 to the
    // left of it and 50 below.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-50, -50));
    // With true the world position is kept, and the local values are worked out anew for the
    // canvas.
    rt->SetParent(canvasRect(), true);
    EXPECT_EQ(Vector2(rt->position()), Vector2(1024 + 150, 768 + 100));
}

TEST_F(RectTransformTest, InsetFromParentEdgeAndSizeWithCurrentAnchors) {
    auto* rt = MakeRect("IMG_Child", parent, {0, 0}, {100, 100});
    rt->SetInsetAndSizeFromParentEdge(ui::RectTransform::Edge::Top, 10, 50);
    auto corners = rt->GetLocalCorners();
    // Corner 1 is the upper-left one; the parent's top is at 150.
    EXPECT_FLOAT_EQ(rt->localPosition().y + corners[1].y, 150 - 10);
    EXPECT_FLOAT_EQ(rt->rect().height, 50);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal, 120);
    EXPECT_FLOAT_EQ(rt->rect().width, 120);
    // The anchors span the parent's 400, so a width of 120 needs a size delta of 120 - 400.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -280);
}

// The scale is the smaller of width / 2048 and height / 1536, and the canvas size is the screen
// divided by it. For 1920 x 1080 these are 0.9375 and 0.703125; the second wins, and the canvas
// becomes about 2730.7 x 1536.
struct ScalerCase {
    Vector2 screen;
    Vector2 canvasSize;
    float scale;
};

TEST_F(RectTransformTest, CanvasScalerMapsTheReferenceResolutionOntoTheScreen) {
    const ScalerCase cases[] = {
        {{2048, 1536}, {2048, 1536}, 1.0f},
        {{1280, 960}, {2048, 1536}, 0.625f},
        {{1920, 1080}, {1920 / 0.703125f, 1536}, 0.703125f},  // wider screen: the full height is kept
        {{1024, 1536}, {2048, 3072}, 0.5f},                   // taller screen: the full width is kept
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine::Input::SetScreenSize(c.screen);
        ui::Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_NEAR(canvasRect()->rect().width, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvasRect()->rect().height, c.canvasSize.y, 0.01f);
        auto corners = canvasRect()->GetWorldCorners();
        // Whatever the scale, the canvas covers the screen exactly, from the origin to the far
        // corner.
        EXPECT_NEAR(corners[0].x, 0, 0.01f);
        EXPECT_NEAR(corners[0].y, 0, 0.01f);
        EXPECT_NEAR(corners[2].x, c.screen.x, 0.01f);
        EXPECT_NEAR(corners[2].y, c.screen.y, 0.01f);
    }
}

// The ratio is width / height. With 2 in the 400 x 300 parent, fitting takes the full width and
// 400 / 2 = 200 in height, while enveloping takes the full height and 300 * 2 = 600 in width.
struct AspectCase {
    const char* name;
    ui::AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 size;
};

TEST_F(RectTransformTest, AspectRatioFitterModes) {
    using M = ui::AspectRatioFitter::AspectMode;
    // The parent is 400 x 300; the child starts at 100 x 50.
    const AspectCase cases[] = {
        {"fit wide", M::FitInParent, 2.0f, {400, 200}},
        {"fit tall", M::FitInParent, 0.5f, {150, 300}},
        {"envelope wide", M::EnvelopeParent, 2.0f, {600, 300}},
        {"envelope tall", M::EnvelopeParent, 0.5f, {400, 800}},
        {"width controls height", M::WidthControlsHeight, 4.0f, {100, 25}},
        {"height controls width", M::HeightControlsWidth, 4.0f, {200, 50}},
        {"none", M::None, 4.0f, {100, 50}},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = MakeRect("IMG_Photo", parent, {0, 0}, {100, 50});
        auto* fitter = rt->gameObject()->AddComponent<ui::AspectRatioFitter>();
        // The ratio comes first here and the mode first in the next test, so either setter has to
        // resize the rect at once, without a canvas update.
        fitter->SetAspectRatio(c.ratio);
        fitter->SetAspectMode(c.mode);
        EXPECT_EQ(rt->rect().size(), c.size);
        if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent) {
            EXPECT_EQ(Vector2(rt->localPosition()), Vector2(0, 0)) << "centred in the parent";
        }
        engine::Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectTransformTest, EnvelopeFollowsTheParentAndSurvivesBadRatios) {
    auto* rt = MakeRect("IMG_Photo", parent, {0, 0}, {100, 50});
    auto* fitter = rt->gameObject()->AddComponent<ui::AspectRatioFitter>();
    fitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    fitter->SetAspectRatio(1.0f);
    EXPECT_EQ(rt->rect().size(), Vector2(400, 400));
    parent->SetSizeDelta({300, 600});
    ui::Canvas::ForceUpdateCanvases();
    // A square that covers 300 x 600 has to take the longer side.
    EXPECT_EQ(rt->rect().size(), Vector2(600, 600));
    // A ratio from an empty picture (0 / 0) must not poison the layout.
    fitter->SetAspectRatio(0.0f / 0.0f);
    EXPECT_TRUE(std::isfinite(rt->rect().width));
    // Dividing a width by this ratio would give an infinite height.
    fitter->SetAspectRatio(0.0f);
    EXPECT_TRUE(std::isfinite(rt->rect().height));
}

// Every rect of `copy` has the layout and local values of the matching rect of `original`, depth first.
void ExpectSameRects(const engine::Transform* original, const engine::Transform* copy) {
    // The traces nest through the recursion, so a failure shows the path of names down to the
    // rect.
    SCOPED_TRACE(original->gameObject()->name);
    const auto* a = dynamic_cast<const ui::RectTransform*>(original);
    const auto* b = dynamic_cast<const ui::RectTransform*>(copy);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << "a copied rect transform is a rect transform";
    EXPECT_EQ(b->anchorMin(), a->anchorMin());
    EXPECT_EQ(b->anchorMax(), a->anchorMax());
    EXPECT_EQ(b->pivot(), a->pivot());
    EXPECT_EQ(b->sizeDelta(), a->sizeDelta());
    EXPECT_EQ(b->anchoredPosition(), a->anchoredPosition());
    // The size and local position follow from the fields above and the parent, so they show
    // whether the copy was laid out as well as copied.
    EXPECT_EQ(b->rect().width, a->rect().width);
    EXPECT_EQ(b->rect().height, a->rect().height);
    EXPECT_EQ(b->localPosition(), a->localPosition());
    EXPECT_EQ(b->localEulerAngles(), a->localEulerAngles());
    EXPECT_EQ(b->localScale(), a->localScale());
    // Stops before the loop if the counts differ, because the loop uses the original's count to
    // index the copy.
    ASSERT_EQ(b->childCount(), a->childCount());
    for (int i = 0; i < a->childCount(); ++i)
        ExpectSameRects(a->GetChild(i), b->GetChild(i));
}

TEST_F(RectTransformTest, CopiesOfNestedRectTreesKeepEveryField) {
    ui::RectTransform* outer = MakeRect("PNL_Outer", parent, {12, -8}, {200, 120}, {0, 1});
    ui::RectTransform* middle = MakeRect("PNL_Middle", outer, {0, 0}, {-20, -10});
    // Anchors that span part of the parent: the width is 0.8 * 200 - 20 = 140 and the height 0.5 *
    // 120 - 10 = 50.
    middle->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
    ui::RectTransform* leaf = MakeRect("IMG_Leaf", middle, {5, 6}, {30, 40}, {1, 0});
    struct Values {
        ui::RectTransform* rt;
        Vector2 pivot;
        float rotation;
        engine::Vector3 scale;
    };
    // Values unlike the usual defaults and different for each rect, so a field that is lost or
    // taken from the wrong rect shows up.
    const Values values[] = {
        {outer, {0, 1}, 15, {2, 2, 1}},
        {middle, {0.25f, 0.75f}, -30, {0.5f, 1.5f, 1}},
        {leaf, {1, 0}, 90, {-1, 2, 3}},
    };
    for (const Values& v : values) {
        v.rt->SetPivot(v.pivot);
        v.rt->SetLocalRotation(v.rotation);
        v.rt->SetLocalScale(v.scale);
    }
    // The first copy covers the whole tree, the second a subtree whose parent is itself turned and
    // scaled. The copy of middle becomes another child of outer, which by then has already been
    // compared.
    for (ui::RectTransform* original : {outer, middle}) {
        auto* copy = engine::Object::Instantiate(original->gameObject(), original->parent());
        ExpectSameRects(original, copy->transform());
    }
}

}  // namespace
