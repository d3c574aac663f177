/*
 * Builds a grid of story starters and opens the chosen one in the editor. Awake creates the
 * buttons through AddButton: the UnlockNameTest story first, then the open stories, then the
 * locked ones. A tap on an open story goes to OnEditStory, which creates a comic and shows the
 * editor, while a locked one goes to OnEditStoryLocked, which shows a popup. The click handlers
 * hold references into unlockMap, so its entries have to stay in place while the buttons exist.
 * LateUpdate keeps the scroll hint in step with the scroll position.
 */
#include "presentation/ScreenSelectStory.h"

#include <algorithm>
#include <string>

#include "analytics/KorvelTracking.h"
#include "comic/ComicManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTemplatePaths.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "unlocks/UnlockManager.h"

void ScreenSelectStory::Awake() {
    BaseScreen::Awake();
    if (m_BackButton) {
        m_BackButton->onClick.RemoveAllListeners();
        m_BackButton->onClick.AddListener(
            [] { ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister); }, this);
    }
    // Maps that are already set are kept; the managers' maps are only the fallback.
    if (!unlockMap && UnlockManager::IsInstantiated())
        unlockMap = UnlockManager::Instance()->unlockMap;
    if (!storyMap && ComicManager::IsInstantiated())
        storyMap = ComicManager::Instance()->m_StoryMap;
    if (m_ComicButtonTemplate)
        m_ComicButtonTemplate->gameObject()->SetActive(false);
    // AddButton uses these four without checking them again, so no button is created unless all
    // are present.
    if (!unlockMap || !storyMap || !m_ComicButtonTemplate || !m_Grid)
        return;

    // A missing key gives -1, so the FTUE object shows for -1 and 0. OnEditStory stores 1 when
    // this story is opened, which hides it the next time the screen is built.
    const int g = engine::PlayerPrefs::GetInt(HAS_PREMADE_STORY, -1);
    // This story skips the starter, availability and lock checks made for the others, and its
    // click goes straight to OnEditStory.
    if (ComicButton* first = AddButton(EUnlocks::UnlockNameTest)) {
        if (first->FTUE)
            first->FTUE->SetActive(g <= 0);
        first->smartButton()->onClick.AddListener([this] { OnEditStory((*unlockMap)[EUnlocks::UnlockNameTest]); },
                                                  this);
    }
    std::vector<EUnlocks> units;
    for (EUnlocks unlock : engine::Enum<EUnlocks>::Values()) {
        if (unlock == EUnlocks::UnlockNameTest || !unlockMap->ContainsKey(unlock))
            continue;
        const Unlockable& unit = (*unlockMap)[unlock];
        if (unit.HasStoryStarter() && unit.available)
            units.push_back(unlock);
    }
    // Sorting by enum value gives the unit order that both groups keep.
    std::sort(units.begin(), units.end());
    // Locked buttons are collected and moved behind the rest afterwards. If A and C are open and B
    // and D are locked, the buttons are created as A, B, C, D and end up as A, C, B, D.
    std::vector<ComicButton*> locked;
    for (EUnlocks unlock : units) {
        ComicButton* button = AddButton(unlock);
        if (!button)
            continue;
        // The handlers below capture this reference, so it must name the map's own entry and not a
        // local copy.
        Unlockable& unit = (*unlockMap)[unlock];
        if (unit.unlocked) {
            engine::Debug::Log("Story starter open: " + engine::Enum<EUnlocks>::Name(unlock));
            button->smartButton()->onClick.AddListener([this, &unit] { OnEditStory(unit); }, this);
        } else {
            button->SetState(1);
            button->smartButton()->onClick.AddListener([this, &unit] { OnEditStoryLocked(unit); }, this);
            locked.push_back(button);
        }
    }
    // Open stories first, then the locked ones, each in unit order.
    for (ComicButton* button : locked)
        button->transform()->SetAsLastSibling();
}

void ScreenSelectStory::Start() {
    // The scroll position is set a moment after Start instead of within it.
    Invoke("FixScroll", 0.01f, [this] { FixScroll(); });
}

// Creates a button with its title and preview and adds it to comicUnlockList. Click handling and
// the locked look are left to the caller. Returns null when the map lacks the unlock.
ComicButton* ScreenSelectStory::AddButton(EUnlocks unlock) {
    if (!unlockMap->ContainsKey(unlock))
        return nullptr;
    const Unlockable& unit = (*unlockMap)[unlock];
    auto* button = engine::Object::Instantiate(m_ComicButtonTemplate.get(), m_Grid.get());
    button->gameObject()->SetActive(true);
    button->gameObject()->name = "BTN_Story" + engine::Enum<EPremadeStory>::Name(unit.storyIndex);
    button->unlock = unlock;
    // A story missing from the map leaves the title as the template has it.
    if (button->m_Title && storyMap->ContainsKey(unit.storyIndex))
        button->m_Title->SetText(localization::LocalizationManager::GetTranslation(
            "CONTENT/" + (*storyMap)[unit.storyIndex].localizationName));
    if (button->comicCover) {
        // The picture comes from a preview object placed inside the cover, so the cover's own
        // sprite is removed. Without a preview template the cover stays blank.
        button->comicCover->SetSprite(nullptr);
        const std::string path = ComicTemplatePaths::STORY_PREVIEWS + unit.UI_StoryStarter;
        if (engine::Resources::HasTemplate(path)) {
            engine::GameObject* preview = engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(path),
                                                                      button->comicCover->transform());
            // Only a picture: the preview's page logic goes.
            if (auto* page = preview->GetComponent<ComicPage>())
                engine::Object::DestroyImmediate(page);
            // The cover fills its place in the button, whatever size the button has.
            float scale = 1;
            if (auto* rt = dynamic_cast<ui::RectTransform*>(preview->transform())) {
                rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rt->SetAnchoredPosition({0, 0});
                // With both anchors at the same point, sizeDelta is the preview's full size, so
                // the anchors have to be set before it is read.
                const engine::Vector2 from = rt->sizeDelta();
                const engine::Vector2 to = button->comicCover->rectTransform()->rect().size();
                // The smaller ratio keeps the proportions and fits the whole preview inside: 400
                // by 300 in a 200 by 200 cover gives min(0.5, 0.67) = 0.5, so it shows at 200 by
                // 150. A preview without a size keeps scale 1, which avoids dividing by zero.
                if (from.x > 0 && from.y > 0)
                    scale = std::min(to.x / from.x, to.y / from.y);
            }
            preview->transform()->SetLocalScale({scale, scale, scale});
            preview->SetActive(true);
        }
    }
    comicUnlockList.emplace_back(button);
    return button;
}

// A story that is not in the map is reported with id 0; its name comes from the enum and is sent
// either way.
void ScreenSelectStory::Track(const Unlockable& story, bool locked) const {
    const bool known = storyMap && storyMap->ContainsKey(story.storyIndex);
    KorvelTracking::OnEventSend(KorvelEvent{{"event_name", "content_clicked"},
                                            {"story_id", known ? (*storyMap)[story.storyIndex].analyticsStoryId : 0},
                                            {"story_name", engine::Enum<EPremadeStory>::Name(story.storyIndex)},
                                            {"is_locked", locked},
                                            {"required_toy_id", story.name}});
}

void ScreenSelectStory::OnEditStory(Unlockable& story) {
    if (!ComicManager::IsInstantiated())
        return;
    std::shared_ptr<ComicData> comic = ComicManager::Instance()->CreateStoryStarter(story);
    comic->SetStoryStarter(true);
    comic->SetStoryStarterIndex(story.storyIndex);
    // The lock state is read from the story because the first button leads here without checking
    // it.
    Track(story, !story.unlocked);
    // Compares addresses, not contents: the first story is recognised only if the caller passed
    // the map's own entry.
    if (unlockMap && unlockMap->ContainsKey(EUnlocks::UnlockNameTest) &&
        &(*unlockMap)[EUnlocks::UnlockNameTest] == &story)
        engine::PlayerPrefs::SetInt(HAS_PREMADE_STORY, 1);
    ScreenManager::Instance()->Show(EScreen::Screen_EditComic, EScreenHistory::Register);
}

// No comic is created for a locked story. The popup gets a pointer to the map's entry, so its
// parameter has to be read as an Unlockable pointer.
void ScreenSelectStory::OnEditStoryLocked(Unlockable& story) {
    Track(story, true);
    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_ItemLocked, &story, EScreenHistory::None);
}

void ScreenSelectStory::LateUpdate() {
    if (!m_ScrollHint || !m_ScrollRect || !m_ScrollRect->content)
        return;
    // Without a viewport the scroll rect's own transform serves as the view.
    const auto* view = dynamic_cast<const ui::RectTransform*>(
        m_ScrollRect->viewport ? static_cast<engine::Transform*>(m_ScrollRect->viewport.get())
                               : m_ScrollRect->transform());
    // What lies below the view, less the empty room under the last row: stories still to see.
    const float hidden = view ? m_ScrollRect->content->rect().height - view->rect().height : 0.0f;
    const auto* grid = m_Grid ? m_Grid->gameObject()->GetComponent<ui::GridLayoutGroup>() : nullptr;
    const float room = grid ? static_cast<float>(grid->m_Padding.bottom) : 0.0f;
    // The position runs from 1 at the top to 0 at the bottom, so position times hidden is the
    // height still below the view. With content 1200, view 800 and bottom padding 50, hidden is
    // 400: at the top 400 > 50 shows the hint, at position 0.1 only 40 is left and it goes.
    // Content shorter than the view gives a negative value and no hint.
    const bool more = hidden > 0 && m_ScrollRect->verticalNormalizedPosition() * hidden > room;
    // This runs each frame, so the object is touched only when the state changes.
    if (m_ScrollHint->activeSelf() != more)
        m_ScrollHint->SetActive(more);
}

void ScreenSelectStory::FixScroll() {
    // 0 is the left edge and 1 the top.
    if (m_ScrollRect)
        m_ScrollRect->SetNormalizedPosition({0, 1});
}

// Returns the buttons in the order they were created, which differs from the grid once locked ones
// have been moved to the end.
std::vector<ComicButton*> ScreenSelectStory::buttons() const {
    std::vector<ComicButton*> out;
    for (const auto& b : comicUnlockList) {
        if (b)
            out.push_back(b.get());
    }
    return out;
}

bool ScreenSelectStory::OnApplicationBack() {
    ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    return BaseScreen::OnApplicationBack();
}

void ScreenSelectStory::OnDestroy() {
    // The handlers capture this screen and entries of its map, so they are removed before the
    // screen goes.
    for (const auto& b : comicUnlockList) {
        if (b && b->smartButton())
            b->smartButton()->onClick.RemoveAllListeners();
    }
    engine::Resources::UnloadUnusedAssets();
    BaseScreen::OnDestroy();
}

// The unlock and story maps are not scene references and are not passed on. A new Ref member does
// belong here, and lists are mapped element by element.
void ScreenSelectStory::RemapReferences(engine::ReferenceMap& map) {
    map(m_BackButton);
    map(m_Grid);
    map(m_ComicButtonTemplate);
    map(m_ScrollRect);
    map(m_ScrollHint);
    for (auto& b : comicUnlockList)
        map(b);
    BaseScreen::RemapReferences(map);
}
