/*
 * Builds small trees of rects under a 400 x 300 parent, runs the layout and compares the resulting
 * places and sizes with sums worked out by hand. Settings and children are plain data until
 * ForceUpdateCanvases runs, so each change is followed by that call before anything is measured.
 * The groups read preferred sizes from layout elements, while the size fitters also take them from
 * a child group or a text.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using engine::Vector2;

class LayoutGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent = MakeRect("PNL_List", canvasObject->transform(), {0, 0}, {400, 300});
    }
    // The rect starts at 10 x 10, unlike the preferred size, so a layout that never ran shows in
    // the checks. With the default flexible width of -1 the item takes no share of the surplus.
    ui::RectTransform* AddItem(const std::string& name, float preferredWidth, float preferredHeight,
                               float flexible = -1) {
        auto* rt = MakeRect(name, parent, {0, 0}, {10, 10});
        auto* e = rt->gameObject()->AddComponent<ui::LayoutElement>();
        e->m_PreferredWidth = preferredWidth;
        e->m_PreferredHeight = preferredHeight;
        e->m_FlexibleWidth = flexible;
        return rt;
    }
    // Lower-left corner of a child in the parent's space, whose lower-left is (-200, -150).
    Vector2 Min(ui::RectTransform* rt) const {
        return Vector2(rt->localPosition()) + rt->rect().min() - Vector2(-200, -150);
    }
    ui::RectTransform* parent = nullptr;
};

TEST_F(LayoutGroupTest, HorizontalGroupAlignsPreferredSizesAndSharesSurplusByFlexibility) {
    auto* group = parent->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    group->m_Padding = {10, 10, 10, 10};
    group->m_Spacing = 5;
    group->m_ChildAlignment = ui::TextAnchor::MiddleCenter;
    // Forced expansion would hand the surplus to the children and leave nothing for the centring
    // to show.
    group->m_ChildForceExpandWidth = false;
    group->m_ChildForceExpandHeight = false;
    auto* a = AddItem("BTN_A", 100, 80);
    auto* b = AddItem("BTN_B", 100, 80);
    auto* c = AddItem("BTN_C", 100, 80);
    ui::Canvas::ForceUpdateCanvases();
    // 330 of 400 are used: the row is centred, 35 from each side.
    EXPECT_EQ(Min(a), Vector2(45, 110));
    // Each item starts 100 + 5 after the one before: 45, 150, 255. Upwards, the 280 between the
    // paddings less 80 leaves 200, half of it below the item: 10 + 100 = 110.
    EXPECT_EQ(Min(b), Vector2(150, 110));
    EXPECT_EQ(Min(c), Vector2(255, 110));
    EXPECT_EQ(a->rect().size(), Vector2(100, 80));

    // As the only flexible child, B takes the whole surplus of 70 and becomes 170 wide. The row
    // then fills the parent, so A starts at the padding and C at 10 + 100 + 5 + 170 + 5 = 290.
    b->gameObject()->GetComponent<ui::LayoutElement>()->m_FlexibleWidth = 1;
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Min(a).x, 10);
    EXPECT_EQ(b->rect().width, 170);
    EXPECT_EQ(Min(c).x, 290);

    // Inactive children and ignored ones take no room.
    b->gameObject()->SetActive(false);
    c->gameObject()->GetComponent<ui::LayoutElement>()->m_IgnoreLayout = true;
    ui::Canvas::ForceUpdateCanvases();
    // Only A is left, without any spacing: 10 + (380 - 100) / 2 = 150.
    EXPECT_EQ(Min(a).x, 150);
}

TEST_F(LayoutGroupTest, VerticalGroupWithContentSizeFitterGrowsWithItsItems) {
    auto* group = parent->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    group->m_Padding = {0, 0, 5, 5};
    group->m_Spacing = 10;
    group->m_ChildForceExpandHeight = false;
    auto* fitter = parent->gameObject()->AddComponent<ui::ContentSizeFitter>();
    // The fitter sets the parent's height from what the group on the same object prefers, so the
    // 300 from the set-up is replaced by 240.
    fitter->m_VerticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    ui::RectTransform* items[4];
    for (int i = 0; i < 4; ++i)
        items[i] = AddItem("IMG_Item" + std::to_string(i), 50, 50);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(parent->rect().height, 5 + 4 * 50 + 3 * 10 + 5);
    EXPECT_FLOAT_EQ(items[0]->rect().width, 400) << "force-expanded across the width";
    // Items run top to bottom from the top padding.
    float top = parent->rect().yMax();
    EXPECT_FLOAT_EQ(items[0]->localPosition().y + items[0]->rect().yMax(), top - 5);
    // One step down is an item of 50 and a gap of 10, and the fourth item lies three steps below
    // the first.
    EXPECT_FLOAT_EQ(items[3]->localPosition().y + items[3]->rect().yMax(), top - 5 - 3 * 60);

    AddItem("IMG_Item4", 50, 50);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(parent->rect().height, 5 + 5 * 50 + 4 * 10 + 5);
}

TEST_F(LayoutGroupTest, NestedGroupNeverLaysOutChildrenOfAnEarlierFrame) {
    // A fitter lays out its child group before the group gathers its children, so the group must not use the
    // children of an earlier pass: a grandchild destroyed since then is freed memory.
    parent->gameObject()->AddComponent<ui::ContentSizeFitter>()->m_HorizontalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    ui::RectTransform* row = MakeRect("PNL_Row", parent, {0, 0}, {300, 100});
    auto* group = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    group->m_ChildForceExpandWidth = false;
    ui::RectTransform* items[3] = {};
    for (int i = 0; i < 3; ++i) {
        items[i] = MakeRect("IMG_Item" + std::to_string(i), row, {0, 0}, {10, 10});
        items[i]->gameObject()->AddComponent<ui::LayoutElement>()->m_PreferredWidth = 50;
    }
    ui::Canvas::ForceUpdateCanvases();
    // Measured from the row's left edge to the item's centre: two items of 50 and half of the
    // third. With one item gone the same sum gives 50 + 25 = 75.
    EXPECT_EQ(items[2]->anchoredPosition().x, 125);

    engine::Object::Destroy(items[1]->gameObject());
    Frame(2);  // torn down, then freed
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(items[2]->anchoredPosition().x, 75);

    // A copy of the row lays out its own children, not the original's.
    auto* copy = engine::Object::Instantiate(row->gameObject(), parent);
    auto* copied = static_cast<ui::RectTransform*>(copy->transform()->GetChild(1));
    engine::Object::Destroy(row->gameObject());
    Frame(2);
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(copied->anchoredPosition().x, 75);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    auto* grid = parent->gameObject()->AddComponent<ui::GridLayoutGroup>();
    grid->m_CellSize = {100, 100};
    grid->m_Spacing = {10, 10};
    grid->m_Constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->m_ConstraintCount = 3;
    std::vector<ui::RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(MakeRect("IMG_Cell" + std::to_string(i), parent, {0, 0}, {1, 1}));
    ui::Canvas::ForceUpdateCanvases();
    // Distance from the parent's upper-left corner, counted to the right and downwards, so that it
    // grows with the column and the row.
    auto topLeft = [&](ui::RectTransform* rt) {
        return Vector2(rt->localPosition().x + rt->rect().xMin() + 200,
                       150 - (rt->localPosition().y + rt->rect().yMax()));
    };
    EXPECT_EQ(topLeft(cells[0]), Vector2(0, 0));
    // Index 4 is row 1, column 1, and a step is 100 + 10 each way. Index 6 opens row 2, at 2 * 110
    // = 220.
    EXPECT_EQ(topLeft(cells[4]), Vector2(110, 110));
    EXPECT_EQ(topLeft(cells[6]), Vector2(0, 220));
    EXPECT_EQ(cells[6]->rect().size(), Vector2(100, 100));

    grid->m_StartCorner = ui::GridLayoutGroup::Corner::UpperRight;
    ui::Canvas::ForceUpdateCanvases();
    // Only the order within a row is mirrored: the block of 3 * 100 + 2 * 10 = 320 stays at the
    // left edge, and the first cell takes its last column at 2 * 110.
    EXPECT_EQ(topLeft(cells[0]), Vector2(220, 0));
}

TEST_F(LayoutGroupTest, TextsReportTheirPreferredSizeOnBothPaths) {
    auto* fitter = parent->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->m_HorizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* label = parent->gameObject()->AddComponent<ui::RichText>();
    label->SetFontSize(40);
    label->SetText("Hi");
    ui::Canvas::ForceUpdateCanvases();
    // The width depends on the font, so the checks compare it with loose bounds and with the
    // longer text instead of exact numbers.
    float shortWidth = parent->rect().width;
    EXPECT_GT(shortWidth, 20);
    label->SetText("Hi <b>there</b>, friends");
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_GT(parent->rect().width, shortWidth * 3);

    auto* other = MakeRect("TXT_Asian", canvasObject->transform(), {0, 0}, {10, 10});
    other->gameObject()->AddComponent<ui::ContentSizeFitter>()->m_HorizontalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* plain = other->gameObject()->AddComponent<ui::Text>();
    plain->SetFontSize(40);
    plain->SetText("<b>안녕</b>");  // shown as written: the tags are text on the plain path
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_GT(other->rect().width, 100);
    EXPECT_FALSE(plain->richText());
}

TEST_F(LayoutGroupTest, RichTextLinksCanBeFoundUnderAPoint) {
    auto* rt = MakeRect("TXT_Legal", canvasObject->transform(), {0, 0}, {1000, 100});
    auto* text = rt->gameObject()->AddComponent<ui::RichText>();
    text->SetFontSize(40);
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    text->SetText("Read the <b>new</b> <link=\"eula\">licence</link> here");
    // The link tag is taken out of the text and kept in links(), while the bold tag stays.
    EXPECT_EQ(text->text(), "Read the <b>new</b> licence here");
    ASSERT_EQ(text->links().size(), 1u);
    EXPECT_EQ(text->links()[0].id, "eula");
    // The start of a link counts in the visible text, where the bold tags are gone too; 7 is the
    // length of the word.
    EXPECT_EQ(text->visibleText().substr(text->links()[0].start, 7), "licence");

    // Sweep across the middle line: the link is found on one stretch only, away from both ends.
    int first = 0, last = 0;
    bool found = false;
    for (int x = -495; x < 500; x += 5) {
        // The result is the index of the link, 0 for the only one here, and -1 where there is
        // none.
        if (text->FindIntersectingLink(Screen({static_cast<float>(x), 0}), nullptr) == 0) {
            if (!found)
                first = x;
            found = true;
            last = x;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_GT(first, -400);
    EXPECT_GT(last - first, 60);
    EXPECT_LT(last, 400);
    // The x is the middle of the link and 45 is still inside the box, whose top is at 50, so only
    // the height can cause the miss.
    EXPECT_EQ(text->FindIntersectingLink(Screen({static_cast<float>(first + last) / 2, 45}), nullptr), -1)
        << "above the line";
}

}  // namespace
