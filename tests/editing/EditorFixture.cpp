/*
 * Drives the comic editor's screens with made-up input and made-up photos. Setup registers the
 * loaders and templates and then starts the screen manager on them. Taps, keys and swipes take one
 * path: an input frame is set, one frame runs so that the event system reads it, and an empty
 * input frame follows, so nothing stays pressed for the next step. Photos go both to the comic's
 * stored record and to the panel view showing it, the two being matched by a running panel number
 * over the active pages.
 */
#include "editing/EditorFixture.h"

#include <algorithm>

#include "app/AppStart.h"
#include "comic/ContentCatalogues.h"
#include "core/Managers.h"
#include "editing/EditingTemplates.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPanel.h"
#include "sound/SoundManager.h"

void EditorFixture::SetUp() {
    ScreenFixture::SetUp();
    graphics::Screen::SetResolution(2048, 1536);
    graphics::ImageDecoder::RegisterLoaders();
    ComicManager::RegisterTemplate();
    SoundManager::RegisterTemplate();
    EditingTemplates::Register(ContentCatalogues::Shared());

    StartScreens({{EScreen::Screen_EditComic, {Template("SCREEN_EditComic"), EScreenLayers::Main}},
                  {EScreen::Screen_EditLayout, {Template("SCREEN_EditLayout"), EScreenLayers::Main}},
                  {EScreen::Popup_DeleteLayout, {Template("POPUP_DeleteLayout"), EScreenLayers::Popup}},
                  {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}},
                  {EScreen::Popup_Music, {StandIn("POPUP_Music", "Popup"), EScreenLayers::Popup}}});
    Frame();
}

void EditorFixture::TearDown() {
    // The input frame is global state, so one left by a test that stopped halfway would be read by
    // the next test.
    engine::Input::Reset();
    ScreenFixture::TearDown();
}

void EditorFixture::BlankComic(const std::vector<EComicLayouts>& pages) {
    manager->CreateBlankComic();
    for (EComicLayouts layout : pages)
        manager->AddPage(layout);
    Frame();
}

void EditorFixture::GivePhoto(size_t record) {
    std::vector<engine::Color32> px(64 * 36, engine::Color32(200, 120, 60, 255));
    auto data = comic()->panelList.at(record);
    data->pixels = graphics::PngCodec::Encode(px.data(), 64, 36, false);
    // Counts panels page after page, in the order of the comic's flat panel list. With a cover, a
    // two-panel page and a one-panel page, record 2 is the second panel of the first page after
    // the cover.
    size_t r = 0;
    for (ComicPage* page : PageViews()) {
        for (auto& panel : page->panelList) {
            if (r++ == record)
                panel->SetData(data);
        }
    }
}

void EditorFixture::GiveAllPhotos() {
    for (size_t r = 0; r < comic()->panelList.size(); ++r)
        GivePhoto(r);
}

std::vector<ComicPage*> EditorFixture::PageViews() const {
    std::vector<ComicPage*> pages;
    if (!manager->comicObject)
        return pages;
    for (engine::Transform* child : manager->comicObject->transform()->children()) {
        // Pages that are switched off are skipped, so an index into the result counts active
        // pages.
        if (auto* page = child->GetComponent<ComicPage>(); page && child->gameObject()->activeSelf())
            pages.push_back(page);
    }
    return pages;
}

void EditorFixture::AddScreen(EScreen id, engine::GameObject* screenTemplate, EScreenLayers layer) {
    ScreenMap& map = screens->m_ScreenMap;
    const auto at = std::find(map.m_SerializedT.begin(), map.m_SerializedT.end(), id);
    // The two lists run in parallel. An id missing from the first gives its size as the index, and
    // at() then throws instead of writing past the end.
    ScreenData& data = map.m_SerializedU.at(static_cast<size_t>(at - map.m_SerializedT.begin()));
    data.m_Screen = screenTemplate;
    data.m_DefaultLayer = layer;
    // The change was made in the serialized lists, so the map's lookup has to be rebuilt from
    // them.
    map.OnAfterDeserialize();
}

void EditorFixture::OpenEditComic(std::any parameter) {
    screens->ShowWithParameter(EScreen::Screen_EditComic, std::move(parameter), EScreenHistory::Register);
    Settle();
}

void EditorFixture::OpenEditLayout() {
    screens->ShowWithParameter(EScreen::Screen_EditLayout, true, EScreenHistory::Register);
    Settle();
}

engine::GameObject* EditorFixture::Find(EScreen screen, const std::string& path) const {
    BaseScreen* s = screens->GetScreen(screen);
    engine::Transform* t = s ? s->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool EditorFixture::Active(EScreen screen, const std::string& path) const {
    engine::GameObject* go = Find(screen, path);
    return go && go->activeInHierarchy();
}

void EditorFixture::Tap(engine::GameObject* go) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on without the tap.
    ASSERT_NE(go, nullptr);
    auto point = ScreenPointOf(go);
    ASSERT_TRUE(point.has_value());
    engine::Input::Frame down;
    down.touches.push_back({0, *point, {}, engine::TouchPhase::Began});
    down.mousePosition = *point;
    down.mouseButtons[0] = true;
    engine::Input::SetFrame(down);
    Frame();
    // The release gets a frame of its own, at the same point, so that press and release count as a
    // click.
    engine::Input::Frame up;
    up.touches.push_back({0, *point, {}, engine::TouchPhase::Ended});
    up.mousePosition = *point;
    engine::Input::SetFrame(up);
    Frame();
    engine::Input::SetFrame({});
    Frame();
}

void EditorFixture::Tap(const std::string& pathUnderScreen, EScreen screen) {
    Tap(Find(screen, pathUnderScreen));
}

void EditorFixture::Key(engine::KeyCode key) {
    engine::Input::Frame f;
    f.keysDown.push_back(key);
    engine::Input::SetFrame(f);
    Frame();
    engine::Input::SetFrame({});
    Frame();
}

void EditorFixture::Swipe(float dx) {
    const engine::Vector2 start{1024, 700};
    engine::Vector2 last = start;
    engine::Input::Frame f;
    f.touches.push_back({0, start, {}, engine::TouchPhase::Began});
    engine::Input::SetFrame(f);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        // Positions are computed from the start, so rounding does not add up. A dx of -400 gives x
        // = 924, 824, 724 and 624, with a delta of -100 in each frame.
        const engine::Vector2 p{start.x + dx * float(i) / 4, start.y};
        engine::Input::Frame m;
        m.touches.push_back({0, p, p - last, engine::TouchPhase::Moved});
        engine::Input::SetFrame(m);
        Frame();
        last = p;
    }
    engine::Input::Frame up;
    up.touches.push_back({0, last, {}, engine::TouchPhase::Ended});
    engine::Input::SetFrame(up);
    Frame();
    engine::Input::SetFrame({});
    Frame();
}
