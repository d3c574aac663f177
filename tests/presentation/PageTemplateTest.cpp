// Page templates are built from the layout data with the names the app finds them by (each panel's number in
// sight), story starters carry their pages and records, and each page's animation travels across its panels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "comic/ComicViewFixture.h"
#include "comic/PremadeStory.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Enum.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/PageTemplateBuilder.h"
#include "presentation/PageTravel.h"
#include "presentation/PanelNumber.h"
#include "presentation/SpeechElement.h"

namespace {

// The member is a reference to the shared catalogues, so the tests read the same layout and story
// data through it and must leave it unchanged for each other.
class PageTemplateTest : public ComicViewFixture {
protected:
    const ContentCatalogues& content = ContentCatalogues::Shared();
};

// Instantiates the page template of each layout and compares the resulting objects with the layout
// record it came from. The trace names the layout in a failure message, and a failed ASSERT leaves
// the whole test, so later layouts are then not looked at.
TEST_F(PageTemplateTest, EveryLayoutHasItsPanelsInReadingOrderWithTheNamedParts) {
    for (EComicLayouts key : engine::Enum<EComicLayouts>::Values()) {
        SCOPED_TRACE(engine::Enum<EComicLayouts>::Name(key));
        const ComicLayout& layout = (*content.layouts)[key];
        auto* page = engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(layout.pageTemplate));
        auto* root = static_cast<ui::RectTransform*>(page->transform());
        EXPECT_EQ(root->rect().size(), content.pageSize);
        auto* view = page->GetComponent<ComicPage>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->currentLayout, key);
        EXPECT_NE(root->Find("backgroundcolor"), nullptr);
        engine::Transform* panels = root->Find(ComicPage::PAGE_PANEL_ROOT);
        ASSERT_NE(panels, nullptr);
        ASSERT_EQ(panels->childCount(), layout.panelCount);
        for (int i = 0; i < layout.panelCount; ++i) {
            auto* panel = static_cast<ui::RectTransform*>(panels->GetChild(i));
            // Object names are made from the zero-based index, while the visible number counts
            // from one: the child at index 0 shows "1".
            EXPECT_EQ(panel->gameObject()->name, PageTemplateBuilder::PanelName(i));
            EXPECT_NE(panel->gameObject()->GetComponent<ComicPanel>(), nullptr);
            EXPECT_NE(panel->gameObject()->GetComponent<SmartButton>(), nullptr);
            for (const char* part : {ComicPanel::ICON_PATH, "IMG_Frame", "IMG_FrameEffect"})
                EXPECT_NE(panel->Find(part), nullptr) << part;
            auto* badge = panel->gameObject()->GetComponentInChildren<PanelNumber>();
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->transform()->Find("TXT_Number")->gameObject()->GetComponent<ui::TextBase>()->text(),
                      std::to_string(i + 1));
            // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to
            // test that one upright box lies within another.
            const auto mark = static_cast<ui::RectTransform*>(badge->transform())->GetWorldCorners();
            const auto frame = panel->GetWorldCorners();
            EXPECT_TRUE(mark[0].x >= frame[0].x && mark[2].x <= frame[2].x && mark[0].y >= frame[0].y &&
                        mark[2].y <= frame[2].y)
                << "panel " << i + 1 << "'s number stands inside it";
            // Layout rects are fractions of the page, while local positions are measured from the
            // page's centre; hence the 0.5 taken off. On a page 1200 wide, a panel centred at 0.25
            // has to stand at x = (0.25 - 0.5) * 1200 = -300.
            const engine::Rect want = layout.panels[static_cast<size_t>(i)].rect;
            EXPECT_NEAR(panel->rect().width, want.width * content.pageSize.x, 0.5f);
            EXPECT_NEAR(panel->localPosition().x, (want.center().x - 0.5f) * content.pageSize.x, 0.5f);
            EXPECT_NEAR(panel->localPosition().y, (want.center().y - 0.5f) * content.pageSize.y, 0.5f);
        }
        // The cover's title banner stays over the page while the playback zooms onto the panels: no panel's
        // number goes under it, neither on the whole page nor at any stop of the zoom.
        if (engine::Transform* banner = root->Find("IMG_CoverSubtitle")) {
            // The banner hangs directly under the page root and not under the panels' root, so
            // scaling and moving the panels below leaves it in place. That is why its corners can
            // be taken once, before the loop.
            const auto title = static_cast<ui::RectTransform*>(banner)->GetWorldCorners();
            std::vector<PageTravel::Stop> stops = PageTravel::Stops(layout, content.pageSize);
            // The default stop stands for the page at rest and goes in front of the panel stops,
            // so one loop covers the whole page view as well as the zoomed ones.
            stops.insert(stops.begin(), PageTravel::Stop{});
            for (const PageTravel::Stop& stop : stops) {
                // Poses the panels' root by hand as the stop describes, which checks every stop
                // without running the animator.
                panels->SetLocalScale({stop.scale, stop.scale, 1});
                panels->SetLocalPosition({stop.position.x, stop.position.y, 0});
                for (PanelNumber* badge : panels->GetComponentsInChildren<PanelNumber>()) {
                    const auto mark = static_cast<ui::RectTransform*>(badge->transform())->GetWorldCorners();
                    // Two boxes are apart as soon as one of the four sides separates them: the
                    // number is below, above, left or right of the banner. Touching edges count as
                    // apart.
                    EXPECT_TRUE(mark[2].y <= title[0].y || mark[0].y >= title[2].y || mark[2].x <= title[0].x ||
                                mark[0].x >= title[2].x)
                        << "the banner covers a number at zoom " << stop.scale;
                }
            }
        }
        auto* animator = page->GetComponent<animation::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasParameter(ComicPage::TRIGGER_NEXT));
        // A fresh page has to start in edit mode; the travel test below relies on this when it
        // expects a new page to keep still.
        EXPECT_TRUE(animator->GetBool(ComicPage::BOOL_EDIT_MODE));
        // The comparison works both ways: the cover layout must have the component, and every
        // other layout must lack it. Passing true includes inactive objects in the search.
        EXPECT_EQ(page->GetComponentInChildren<ComicCover>(true) != nullptr, key == EComicLayouts::Cover);
        // Removed at once, so that pages do not pile up in the scene while the loop goes through
        // the layouts.
        engine::Object::DestroyImmediate(page);
    }
}

// Story comics and previews are loaded but not instantiated, so the checks read the stored
// templates themselves and must not alter them.
TEST_F(PageTemplateTest, StoryStartersCarryTheirPagesRecordsAndPreviews) {
    for (const auto& [story, starter] : content.storyStarters) {
        const std::string& link = (*content.stories)[story].templateLink;
        SCOPED_TRACE(link);
        auto* comic = engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STORY_STARTERS + link);
        ASSERT_NE(comic, nullptr);
        EXPECT_EQ(comic->GetComponent<PremadeStory>()->layouts, starter.Layouts());
        const auto pages = comic->GetComponentsInChildren<ComicPage>(true);
        // This has to stop the test on a mismatch, because the loop uses the same index for the
        // built pages and the starter's page records.
        ASSERT_EQ(pages.size(), starter.pages.size());
        // Both counts run over the whole story, so the comparison at the end is between totals and
        // does not tell which page lacks a bubble.
        size_t bubbles = 0, made = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(pages[p]->locked);
            EXPECT_EQ(static_cast<ui::RectTransform*>(pages[p]->transform())->rect().size(), content.storyPageSize);
            for (const auto& panel : starter.pages[p].panels)
                bubbles += panel.bubbles.size();
            made += pages[p]->GetComponentsInChildren<SpeechElement>(true).size();
        }
        EXPECT_EQ(made, bubbles);
        auto* preview = engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STORY_PREVIEWS + link);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(static_cast<ui::RectTransform*>(preview->transform())->rect().size(), engine::Vector2(516, 738));
    }
}

// Recomputes each panel's centre from the layout and checks the stops by arithmetic alone; no page
// is built or played.
TEST_F(PageTemplateTest, EveryStopBringsItsPanelToThePageCentreWithinTheDuration) {
    for (EComicLayouts key : engine::Enum<EComicLayouts>::Values()) {
        const ComicLayout& layout = (*content.layouts)[key];
        const auto stops = PageTravel::Stops(layout, content.pageSize);
        ASSERT_EQ(stops.size(), static_cast<size_t>(layout.panelCount));
        float last = 0;
        for (size_t i = 0; i < stops.size(); ++i) {
            const engine::Rect r = layout.panels[i].rect;
            const engine::Vector2 c{(r.center().x - 0.5f) * content.pageSize.x,
                                    (r.center().y - 0.5f) * content.pageSize.y};
            // A point c of the page lands at c * scale + position after the zoom, and the page
            // centre is the origin. With c.x = -300 and a scale of 2, the position must therefore
            // be 600 to give 0.
            EXPECT_NEAR(c.x * stops[i].scale + stops[i].position.x, 0, 0.01f);
            EXPECT_NEAR(c.y * stops[i].scale + stops[i].position.y, 0, 0.01f);
            // Zoomed, the panel fits the page.
            EXPECT_LE(r.width * stops[i].scale, 1.0f + 1e-4f);
            // The height is a fraction of the page, so a panel half as high as the page allows a
            // scale of 2 at most.
            EXPECT_LE(r.height * stops[i].scale, 1.0f + 1e-4f);
            // Stops may not overlap in time. As `last` starts at 0, the first arrival must also
            // lie after the start of the clip.
            EXPECT_GT(stops[i].arrival, last);
            last = stops[i].leave;
        }
        // After the last panel is left, one more move is needed to return to the whole page, and
        // it has to fit into the layout's duration too.
        EXPECT_NEAR(last + PageTravel::MOVE_TIME, layout.duration, 1e-3f) << "the travel takes the page's time";
        EXPECT_NEAR(PageTravel::TravelClip(layout, content.pageSize)->length, layout.duration, 1e-3f);
    }
}

TEST_F(PageTemplateTest, TravelRaisesOnePanelEventPerPanelAndEndsOnTheWholePage) {
    const ComicLayout& layout = (*content.layouts)[EComicLayouts::Layout7];
    auto* page = engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(layout.pageTemplate));
    auto* view = page->GetComponent<ComicPage>();
    auto* animator = page->GetComponent<animation::Animator>();
    engine::Transform* zoomed = page->transform()->Find(PageTravel::ZOOM_PATH);
    Frame(5);
    EXPECT_EQ(view->mPanelIndex, 0) << "edit mode holds the page still";
    EXPECT_EQ(zoomed->localScale().x, 1);

    animator->Play(ComicPage::STATE_ALL_PANELS);
    animator->SetBool(ComicPage::BOOL_EDIT_MODE, false);
    const auto stops = PageTravel::Stops(layout, content.pageSize);
    // Looks shortly after the first arrival, so that the zoom has settled and the first panel's
    // event has been raised. The index counts the events, hence 1 for the first panel.
    host.RunSeconds(stops[0].arrival + 0.15f);
    EXPECT_EQ(view->mPanelIndex, 1);
    EXPECT_NEAR(zoomed->localScale().x, stops[0].scale, 0.05f);
    ASSERT_TRUE(host.RunUntil(
        [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName(ComicPage::STATE_FULL_SCREEN); }, 200));
    // Equality catches a missed event as well as one raised twice.
    EXPECT_EQ(view->mPanelIndex, layout.panelCount);
    // The pose is read one frame after the state change, when the whole page state has had a frame
    // to apply it.
    Frame();
    EXPECT_EQ(zoomed->localScale().x, 1);
    EXPECT_EQ(zoomed->localPosition().x, 0);

    // "next" skips to the end; "editmode" brings the page back to rest.
    animator->Play(ComicPage::STATE_ALL_PANELS);
    // Set right after the travel restarts, so reaching the end within a single frame can only come
    // from the trigger and not from the clip running out.
    animator->SetTrigger(ComicPage::TRIGGER_NEXT);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(ComicPage::STATE_FULL_SCREEN));
    animator->SetBool(ComicPage::BOOL_EDIT_MODE, true);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(PageTravel::STATE_EDIT));
}

}  // namespace
