/*
 * Builds a sample screen with TemplateBuilder and checks it in two ways: by the object paths used
 * to look parts up, and by the pixels it renders at two resolutions. A test sets the resolution
 * first, then calls Build; the render test goes on to call Render, which fills the frame that
 * Pixel reads. Expected positions come mostly from the rects' world corners, so the same
 * coordinates serve for layout checks, pixel lookups and the tap at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "UiTest.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Toggle.h"

namespace {

using engine::Vector2;
using ui::TemplateBuilder;
using ui::Theme;

graphics::Sprite* LoadIcon(const std::string& name) {
    std::ifstream in(std::string(QCM_CONTENT_DIR) + "/ui/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty byte list here rather than an error; the result
    // of LoadImage then decides whether there is a sprite.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 2 x 2 size is only a start: the sprite's rectangle is taken from the texture's width and
    // height after loading.
    auto* tex = engine::Object::New<graphics::Texture2D>(2, 2);
    if (!tex->LoadImage(bytes))
        return nullptr;
    return graphics::Sprite::Create(
        tex, engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
}

// A main-menu-like screen made with the builder: background, title, three big buttons, a toggle, a slider
// and a scroll list of six items.
class TemplateBuilderTest : public EngineTest {
protected:
    void Build() {
        screen = TemplateBuilder::Screen("SCREEN_Sample");
        TemplateBuilder::StretchPanel("Background", screen->transform(), 0, Theme::kBackground);
        title = TemplateBuilder::Label("Title", screen->transform(), "My Comics!", {0, -120}, {1200, 160},
                                       Theme::kTitleSize, Theme::kInk, false, {0.5f, 1});
        const char* icons[] = {"icon-new-comic.svg", "icon-my-comics.svg", "icon-scan.svg"};
        const char* labels[] = {"New", "My Comics", "Scan"};
        const char* names[] = {"New", "MyComics", "Scan"};
        for (int i = 0; i < 3; ++i) {
            // The centres are at x = -500, 0 and 500, so buttons 320 wide leave gaps of 180 units,
            // one of which the render test samples for the background.
            buttons[i] = TemplateBuilder::MakeButton(names[i], screen->transform(), labels[i], LoadIcon(icons[i]),
                                                     {-500.0f + 500.0f * i, 250}, {320, 320});
        }
        back = TemplateBuilder::MakeButton("BTN_Back", screen->transform(), "", LoadIcon("icon-back.svg"), {110, -110},
                                           {100, 100}, Theme::kSecondary, {0, 1});
        toggle = TemplateBuilder::MakeToggle("Music", screen->transform(), {-600, -250}, true);
        slider = TemplateBuilder::MakeSlider("Volume", screen->transform(), {-600, -450}, {500, 60});
        slider->SetValue(0.5f);
        list = TemplateBuilder::ScrollList("Comics", screen->transform(), {400, -400}, {700, 500}, false);
        for (int i = 0; i < 6; ++i) {
            // The colours alternate, accent for even items and highlight for odd ones, and both
            // differ from the panel colour that the clipping check expects.
            TemplateBuilder::Panel("Item" + std::to_string(i), list->content.get(), {0, 0}, {200, 380},
                                   i % 2 ? Theme::kHighlight : Theme::kAccent);
        }
        // Brings the canvases up to date at once, so that rects and corners can be read without
        // running a frame.
        ui::Canvas::ForceUpdateCanvases();
    }
    // Row 0 is the bottom of the screen, as with the world corners, so y needs no flip. The point
    // is cut to whole pixels and not checked against the frame: it must lie on screen, and Render
    // must have run before.
    engine::Color32 Pixel(Vector2 p) const {
        const auto& f = frame;
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        return f[static_cast<size_t>(y) * graphics::Screen::width() + x];
    }
    // The picture is also saved to the binary directory, where a failed colour check can be looked
    // at; the checks themselves use only the copy in memory.
    void Render(const std::string& file) {
        graphics::Renderer::RenderFrame();
        frame = graphics::Screen::ReadFrame();
        graphics::Screen::SaveFrame(std::string(QCM_BINARY_DIR) + "/" + file);
    }
    // Corner 0 is the bottom left, 1 the top left and 2 the top right.
    static Vector2 Corner(ui::RectTransform* rt, int i) { return Vector2(rt->GetWorldCorners()[i]); }

    engine::GameObject* screen = nullptr;
    ui::TextBase* title = nullptr;
    ui::Button* buttons[3] = {};
    ui::Button* back = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::Slider* slider = nullptr;
    ui::ScrollRect* list = nullptr;
    std::vector<engine::Color32> frame;
};

TEST_F(TemplateBuilderTest, PartsCarryTheNamesScreensLookFor) {
    graphics::Screen::SetResolution(1280, 960);
    Build();
    engine::Transform* root = screen->transform();
    // The paths mix names given with and without a prefix: "Title" is found as TXT_Title, while
    // "BTN_Back" keeps its single prefix. The last path also pins the nesting of a list: viewport,
    // content, then item.
    for (const char* path : {"PNL_Background", "TXT_Title", "BTN_New/IMG_Icon", "BTN_MyComics/TXT_Label", "BTN_Back",
                             "TOGGLE_Music/IMG_Check", "PNL_Volume/PNL_FillArea/IMG_Fill",
                             "PNL_Comics/MASK_Viewport/PNL_Content/PNL_Item5"}) {
        EXPECT_NE(root->Find(path), nullptr) << path;
    }
    EXPECT_EQ(TemplateBuilder::Prefixed("BTN_", "BTN_Back"), "BTN_Back");
    auto* backRect = static_cast<ui::RectTransform*>(back->transform());
    // Build asks for 100 x 100, so the 120 here comes from the builder's minimum.
    EXPECT_EQ(backRect->rect().size(), Vector2(120, 120)) << "buttons are never below 120 reference units";
}

struct ScreenSize {
    int width, height;
};

class TemplateBuilderRenderTest : public TemplateBuilderTest, public testing::WithParamInterface<ScreenSize> {};

TEST_P(TemplateBuilderRenderTest, SampleScreenRendersWhereItsPartsLand) {
    ScreenSize s = GetParam();
    graphics::Screen::SetResolution(s.width, s.height);
    Build();
    Render("ui-sample-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png");
    auto orange = engine::Color32::From(Theme::kPrimary);
    auto sky = engine::Color32::From(Theme::kBackground);
    // Each colour channel may differ by up to 7, and alpha is ignored.
    auto near = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    };
    // Pixels per reference unit, with the tighter side deciding: 1280 x 960 gives 0.625 both ways,
    // while 1920 x 1080 gives 0.9375 across and 0.703 down, so 0.703 is used.
    float scale = std::min(s.width / 2048.0f, s.height / 1536.0f);

    // Every button lies on screen, at least 120 reference units big, and shows its colour inside its edge.
    for (ui::Button* b : buttons) {
        auto* rt = static_cast<ui::RectTransform*>(b->transform());
        Vector2 lo = Corner(rt, 0), hi = Corner(rt, 2);
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, s.width);
        EXPECT_LE(hi.y, s.height);
        EXPECT_GE(hi.x - lo.x, 120 * scale - 0.01f);
        // Six units in from the left edge at mid height, which is clear of the icon and the label.
        Vector2 inside{lo.x + 6 * scale, (lo.y + hi.y) * 0.5f};
        EXPECT_TRUE(near(Pixel(inside), orange)) << b->gameObject()->name;
    }
    // The background shows between the buttons; the back button sits in the top-left corner.
    Vector2 between = (Corner(static_cast<ui::RectTransform*>(buttons[0]->transform()), 2) +
                       Corner(static_cast<ui::RectTransform*>(buttons[1]->transform()), 0)) *
                      0.5f;
    // The midpoint of button 0's top right and button 1's bottom left is the centre of the gap
    // between them.
    EXPECT_TRUE(near(Pixel(between + Vector2(0, 10)), sky));
    Vector2 backLo = Corner(static_cast<ui::RectTransform*>(back->transform()), 1);
    // The centre is 110 units from each edge and the enlarged button is 120 wide, so its near edge
    // is at 110 - 60 = 50 units.
    EXPECT_NEAR(backLo.x, 50 * scale, 1);
    EXPECT_NEAR(backLo.y, s.height - 50 * scale, 1);

    // The slider is half full: its fill shows at a quarter of the track and not at three quarters.
    auto* track = static_cast<ui::RectTransform*>(slider->transform());
    Vector2 tlo = Corner(track, 0), thi = Corner(track, 2);
    float y = (tlo.y + thi.y) * 0.5f;
    auto accent = engine::Color32::From(Theme::kAccent);
    // The samples at 0.3 and 0.7 of the width lie on either side of the value 0.5, well away from
    // where the fill ends.
    EXPECT_TRUE(near(Pixel({tlo.x + (thi.x - tlo.x) * 0.3f, y}), accent));
    EXPECT_FALSE(near(Pixel({tlo.x + (thi.x - tlo.x) * 0.7f, y}), accent));

    // List items beyond the viewport are clipped: the list's right inner edge shows the panel, not an item.
    auto* view = static_cast<ui::RectTransform*>(list->viewport->transform());
    Vector2 vhi = Corner(view, 2), vlo = Corner(view, 0);
    // Six items of 200 units need at least 1200 in a row, more than the list's 700, so without
    // clipping an item could cover this point just right of the viewport.
    EXPECT_TRUE(near(Pixel({vhi.x + 4 * scale, (vlo.y + vhi.y) * 0.5f}), engine::Color32::From(Theme::kPanel)));

    // A tap on a button clicks it.
    int clicks = 0;
    buttons[2]->onClick.AddListenerUntargeted([&] { ++clicks; });
    // Neither the fixture nor Build makes an event system, and the touches need one to reach the
    // button.
    engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    auto* rt = static_cast<ui::RectTransform*>(buttons[2]->transform());
    Vector2 c = (Corner(rt, 0) + Corner(rt, 2)) * 0.5f;
    // Press and release go in separate frames, since each SetFrame call describes the input of one
    // frame.
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        engine::Input::Frame f;
        f.touches.push_back({0, c, {}, phase});
        engine::Input::SetFrame(f);
        Frame();
    }
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TemplateBuilderRenderTest,
                         testing::Values(ScreenSize{1280, 960}, ScreenSize{1920, 1080}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
