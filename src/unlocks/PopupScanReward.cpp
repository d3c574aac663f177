/*
 * Presents a unit's rewards in one of two modes, chosen in OnInit by the type of the parameter. A
 * FromGallery hides the cards and shows the content or the locked panel at once; a plain unit
 * plays a sound and leaves the cards to be tapped. Awake wires the listeners for the second mode,
 * and OnInit swaps the closing ones for the gallery. Both modes end in ShowUnit, which fills in
 * name, pictures and sound names. Card taps are counted in `_buttonsClicked`, which decides when
 * the close button appears.
 */
#include "unlocks/PopupScanReward.h"

#include <algorithm>

#include "core/QuillmoorComicMakerApp.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "unlocks/FromGallery.h"
#include "unlocks/ScreenUnlockReward.h"
#include "unlocks/UnitParameter.h"
#include "unlocks/UnlockKeys.h"
#include "unlocks/UnlockPictures.h"

namespace {

// The sound every card tap plays.
constexpr EPanelSound kCardSound = static_cast<EPanelSound>(9);

// Accepts null, so callers can pass optional parts without checking them; it switches the whole
// game object, not just the component.
void SetActive(engine::Component* c, bool active) {
    if (c)
        c->gameObject()->SetActive(active);
}

}  // namespace

void PopupScanReward::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (m_CloseButton) {
        m_CloseButton->SetSoundId(engine::Enum<EPanelSound>::Name(EPanelSound::UIClick));
        // A delegate built from object, method and name, not a lambda, so that OnInit can build an
        // equal one to remove it.
        m_CloseButton->onClick.AddListener(engine::Delegate<>(this, &PopupScanReward::OnClose, "OnClose"));
    }
    for (SmartButton* card : {m_StoryReward.get(), m_SoundReward.get(), m_StickerReward.get()}) {
        if (!card)
            continue;
        // The listener keeps a reference and resolves it at tap time instead of holding the raw
        // pointer.
        engine::Ref<SmartButton> ref(card);
        card->onClick.AddListener(
            [this, ref] {
                if (SmartButton* c = ref.get())
                    OnCardClicked(c);
            },
            this);
    }
    if (m_FTUE)
        m_FTUE->onClick.AddListener([this] { SetActive(m_FTUE.get(), false); }, this);
    // The canvas stays off until OnInit has a parameter to show.
    if (auto* canvas = GetComponent<ui::Canvas>())
        canvas->SetEnabled(false);
}

void PopupScanReward::OnClose() {
    ScreenManager* screens = ScreenManager::Instance();
    // A scan screen that exists is told that the scan is over and takes it from there; without one
    // the main menu is shown. The popup hides itself in both cases.
    if (auto* scan = screens->GetScreen<ScreenUnlockReward>(EScreen::Screen_UnlockReward))
        scan->OnScanComplete();
    else
        screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    HideSelf();
}

void PopupScanReward::HideSelf() {
    ScreenManager::Instance()->Hide(EScreen::Popup_ScanReward);
}

void PopupScanReward::OnCardClicked(SmartButton* aCard) {
    SetActive(m_FTUE.get(), false);
    // The animator is optional; the tap counts with or without it.
    if (auto* animator = aCard->GetComponent<animation::Animator>())
        animator->SetBool("Out", true);
    OnButtonClicked();
}

void PopupScanReward::OnButtonClicked() {
    _buttonsClicked += 1;
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->PlaySound(kCardSound);
    // True from the third tap on, one for each of the three cards.
    if (_buttonsClicked > 2)
        SetActive(m_CloseButton.get(), true);
}

void PopupScanReward::OnInit(const std::any& aParameter) {
    if (auto* canvas = GetComponent<ui::Canvas>())
        canvas->SetEnabled(true);
    Unlockable* unit = nullptr;
    // The pointer form of any_cast gives null for another type instead of throwing, so other
    // parameters fall through to the unit branch.
    if (const auto* fromGallery = std::any_cast<FromGallery>(&aParameter)) {
        unit = fromGallery->unlockable;
        SetActive(m_FTUE.get(), false);
        for (SmartButton* card : {m_StoryReward.get(), m_SoundReward.get(), m_StickerReward.get()})
            SetActive(card, false);
        // From the gallery both buttons only close the popup (their click sound stays).
        if (m_CloseButton)
            m_CloseButton->onClick.RemoveListener(engine::Delegate<>(this, &PopupScanReward::OnClose, "OnClose"));
        for (SmartButton* b : {m_CloseButton.get(), m_LockedOkayButton.get()})
            if (b)
                b->onClick.AddListener(engine::Delegate<>(this, &PopupScanReward::HideSelf, "HideSelf"));
        SetActive(unlockText.get(), false);
        // A missing unit counts as locked, so the locked panel shows instead of the close button.
        const bool open = unit && unit->unlocked;
        SetActive(m_CloseButton.get(), open);
        if (locked)
            locked->gameObject()->SetActive(!open);
    } else if ((unit = UnitParameter::From(aParameter))) {
        if (SoundManager::IsInstantiated())
            SoundManager::Instance()->PlaySound(EPanelSound::LevelUp);
        // The hint shows while the flag is missing (-1) or 0. It must be read before the 1 is
        // written below, or it would never show.
        SetActive(m_FTUE.get(), engine::PlayerPrefs::GetInt(UnlockKeys::HAS_SUCCESSFUL_SCANNED, -1) <= 0);
    }
    engine::PlayerPrefs::SetInt(UnlockKeys::HAS_SUCCESSFUL_SCANNED, 1);
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->SaveDataFile();
    // Without a unit the name, pictures and texts keep what they had.
    if (unit)
        ShowUnit(*unit);
}

void PopupScanReward::ShowUnit(const Unlockable& aUnit) {
    if (m_BlockNameText)
        m_BlockNameText->SetText(aUnit.toyName);
    if (m_BlockImage)
        m_BlockImage->SetSprite(UnlockPictures::Load(aUnit.UI_BlockIcon));
    ShowStoryPreview(aUnit);
    if (m_StickerIcon) {
        m_StickerIcon->SetSprite(UnlockPictures::Load(aUnit.UI_Sticker));
        // With no picture there is no native size to fit, so the sizing is skipped.
        if (m_StickerIcon->sprite()) {
            m_StickerIcon->SetNativeSize();
            // A big picture still fits its card.
            ui::RectTransform* rt = m_StickerIcon->rectTransform();
            // The card is the icon's parent; if that has no RectTransform, the icon keeps its
            // native size.
            const ui::RectTransform* card = rt->parent() ? dynamic_cast<ui::RectTransform*>(rt->parent()) : nullptr;
            const engine::Vector2 size = rt->sizeDelta();
            if (card && size.x > 0 && size.y > 0) {
                // One factor for both sides keeps the proportions, and the 1.0 stops small
                // pictures from growing. A 400 by 200 picture on a 200 by 200 card gives min(1,
                // 0.4, 0.8) = 0.4, so it becomes 160 by 80.
                const float fit =
                    std::min({1.0f, card->rect().width * 0.8f / size.x, card->rect().height * 0.8f / size.y});
                rt->SetSizeDelta(size * fit);
            }
        }
    }
    engine::Ref<ui::TextBase> texts[] = {m_SoundText1, m_SoundText2, m_SoundText3};
    for (size_t i = 0; i < 3; ++i) {
        if (!texts[i])
            continue;
        std::string label;
        // The key is checked before the lookup. A unit with fewer than three sounds, or a sound
        // the map does not know, leaves the label empty, which also clears old text.
        if (i < aUnit.sound.size() && m_SoundMap && m_SoundMap->ContainsKey(aUnit.sound[i]))
            label = localization::LocalizationManager::GetTranslation((*m_SoundMap)[aUnit.sound[i]].displayName);
        texts[i]->SetText(label);
    }
}

void PopupScanReward::ShowStoryPreview(const Unlockable& aUnit) {
    if (!m_StoryStarter)
        return;
    // The holder starts without a sprite; the colour chosen further down depends on whether one
    // was set since.
    m_StoryStarter->SetSprite(nullptr);
    if (aUnit.HasStoryStarter()) {
        const std::string path = "Story/" + aUnit.UI_StoryStarter;
        // Asking first lets a story without a template fall back to the placeholder picture.
        if (engine::Resources::HasTemplate(path)) {
            engine::GameObject* page = engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(path),
                                                                   m_StoryStarter->transform());
            // The preview templates are already at thumbnail size: scaled to fit the holder, centred.
            float scale = STORY_PREVIEW_SCALE;
            if (auto* rt = dynamic_cast<ui::RectTransform*>(page->transform())) {
                const engine::Vector2 size = rt->rect().size();
                const engine::Vector2 room = m_StoryStarter->rectTransform()->rect().size();
                // The smaller ratio makes the whole page fit: 800 by 600 in a 200 by 200 holder
                // gives min(0.25, 0.33) = 0.25. Unlike the sticker it may also grow. The fixed
                // scale remains only for a page without a usable size.
                if (size.x > 0 && size.y > 0)
                    scale = std::min(room.x / size.x, room.y / size.y);
                rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rt->SetAnchoredPosition({0, 0});
            }
            page->transform()->SetLocalScale({scale, scale, 1});
            page->SetActive(true);
        } else {
            // Until the story pages are built as templates, the holder shows a comic placeholder.
            m_StoryStarter->SetSprite(UnlockPictures::Load("ui/comic-placeholder"));
        }
        // With a template the holder has no sprite and turns transparent, so only the page inside
        // it shows; the placeholder needs white to appear in its own colours.
        m_StoryStarter->SetColor(m_StoryStarter->sprite() ? engine::Color::white() : engine::Color::clear());
        return;
    }
    // A unit without a story shows its second sticker instead, on a child object, so the holder
    // itself stays transparent.
    m_StoryStarter->SetColor(engine::Color::clear());
    graphics::Sprite* picture = UnlockPictures::Load(aUnit.UI_Sticker2);
    if (!picture)
        return;
    engine::GameObject* copy = engine::GameObject::Create("IMG_StoryPicture", m_StoryStarter->transform());
    auto* rt = copy->AddComponent<ui::RectTransform>();
    auto* image = copy->AddComponent<ui::Image>();
    image->SetSprite(picture);
    image->preserveAspect = true;
    // The picture must not catch taps meant for what lies around it.
    image->SetRaycastTarget(false);
    // The child takes the holder's size and is then scaled down: a 200 wide holder gives a picture
    // area 150 wide.
    rt->SetSizeDelta(m_StoryStarter->rectTransform()->rect().size());
    rt->SetLocalScale({STICKER_PREVIEW_SCALE, STICKER_PREVIEW_SCALE, 1});
    rt->SetPivot({0.5f, 0.5f});
    // Only x is centred; y keeps its value.
    rt->SetAnchoredPosition({0, rt->anchoredPosition().y});
}

// Any new Ref member has to be added here as well. `m_SoundMap` is a shared pointer, not a Ref, so
// a copied popup uses the same map.
void PopupScanReward::RemapReferences(engine::ReferenceMap& map) {
    map(m_CloseButton);
    map(m_LockedOkayButton);
    map(m_BlockNameText);
    map(m_BlockImage);
    map(m_StoryStarter);
    map(m_StickerIcon);
    map(m_StoryReward);
    map(m_SoundReward);
    map(m_StickerReward);
    map(unlockText);
    map(m_SoundText1);
    map(m_SoundText2);
    map(m_SoundText3);
    map(locked);
    map(m_FTUE);
    BaseScreen::RemapReferences(map);
}
