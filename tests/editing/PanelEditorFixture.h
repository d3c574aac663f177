#pragma once
// The edit-comic screen with the panel editor over it, on a blank comic of one page, with the unlock registry of
// the content: enough to open the panel editor on a panel, tap its tools and tiles, and touch its elements.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStart.h"
#include "editing/EditPanelTemplates.h"
#include "editing/EditorFixture.h"
#include "editing/FingerFrames.h"
#include "editing/ScreenEditPanel.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ui/PointerEventData.h"
#include "presentation/ComicPanel.h"
#include "unlocks/UnlockCatalogue.h"
#include "unlocks/UnlockManager.h"

class PanelEditorFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        EditPanelTemplates::Register();
        AddPopup(EScreen::Popup_EditPanel, EditPanelTemplates::kEditPanel);
        engine::PlayerPrefs::SetInt(ScreenEditPanel::HAS_EDITED_PANEL, 1);
        unlocks = UnlockCatalogue::Load(QCM_CONTENT_DIR);
        engine::GameObject::Create("UnlockManager")->AddComponent<UnlockManager>()->unlockMap = unlocks;
        BlankComic({EComicLayouts::Layout1});
        OpenEditComic();
    }

    void AddPopup(EScreen id, const char* path) { AddScreen(id, engine::Resources::Load<engine::GameObject>(path)); }

    // The first panel after the cover, with a photo and the given stickers and bubbles.
    ComicPanel* PanelWith(const std::vector<StickerData>& stickers, const std::vector<NarrationData>& bubbles) {
        auto record = comic()->panelList.at(1);
        for (const StickerData& s : stickers)
            record->stickerList.push_back(std::make_shared<StickerData>(s));
        for (const NarrationData& b : bubbles)
            record->narrationList.push_back(std::make_shared<NarrationData>(b));
        GivePhoto(1);
        Frame();
        return PageViews().at(1)->panelList.at(0).get();
    }

    ScreenEditPanel* Open(ComicPanel* panel) {
        screens->ShowWithParameter(EScreen::Popup_EditPanel, engine::Ref<ComicPanel>(panel), EScreenHistory::None);
        Settle();
        return popup();
    }
    ScreenEditPanel* popup() const { return screens->GetScreen<ScreenEditPanel>(EScreen::Popup_EditPanel); }
    void TapIn(const std::string& path) { Tap(path, EScreen::Popup_EditPanel); }
    // The keyboard types `text` into the focused box.
    void Type(const std::string& text) {
        engine::Input::Frame typed;
        typed.text = text;
        engine::Input::SetFrame(typed);
        Frame();
        engine::Input::SetFrame({});
        Frame();
    }
    // A child's click on a drawer tile, wherever the drawer's row has scrolled it.
    void Click(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        auto* toggle = c->GetComponent<SmartToggle>();
        ASSERT_NE(toggle, nullptr);
        ui::PointerEventData click;
        toggle->OnPointerClick(click);
        Frame();
    }

    // A frame of fingers on the screen (id -> screen point), and the ids of those that lift.
    void Fingers(const std::map<int, engine::Vector2>& at, const std::vector<int>& lift = {}) {
        engine::Input::SetFrame(fingers.Next(at, lift));
        Frame();
    }
    static engine::Vector2 CentreOf(engine::Component* c) {
        auto point = ScreenPointOf(c->gameObject());
        EXPECT_TRUE(point.has_value());
        return point.value_or(engine::Vector2{});
    }
    static engine::Vector2 PlaceOf(engine::Component* c) {
        const engine::Vector3 p = c->transform()->localPosition();
        return {p.x, p.y};
    }

    std::shared_ptr<UnlockMap> unlocks;
    FingerFrames fingers;
};
