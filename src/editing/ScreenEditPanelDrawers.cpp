// The drawers of the panel editor: stickers, bubbles, sounds, filters and colour sets.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/ScreenEditPanel.h"
#include "platform/engine/Enum.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/EventSystem.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/ContentSprite.h"
#include "sound/PanelVoice.h"
#include "sound/SoundManager.h"
#include "unlocks/UnlockManager.h"

namespace {

// A listener function that lives as long as `target`.
template <class... A, class F>
engine::Delegate<A...> Bind(engine::Object* target, F fn, const char* name) {
    // Listeners here capture raw pointers, so `target` should be the object whose pointer the
    // function uses. Per-button listeners pass the button itself, while those that need just the
    // panel pass `this`.
    return engine::Delegate<A...>::Lambda(std::function<void(A...)>(std::move(fn)), target, name);
}

// Null until the unlock manager exists. UnlockEntry turns that into a null entry, which the
// sticker and sound panels treat differently: stickers stay usable, while sounds get no button.
UnlockMap* Unlocks() {
    return UnlockManager::IsInstantiated() ? UnlockManager::Instance()->unlockMap.get() : nullptr;
}

// Returns a pointer into the map itself, and the sticker and sound buttons keep it, so an entry
// must stay in place as long as a button refers to it. The key is looked up first so that the
// index operator is not used on a missing one.
Unlockable* UnlockEntry(EUnlocks key) {
    UnlockMap* map = Unlocks();
    return map && map->ContainsKey(key) ? &(*map)[key] : nullptr;
}

// The unlock units in ascending order of their values taken as unsigned 32-bit numbers.
std::vector<EUnlocks> UnlockOrder() {
    std::vector<EUnlocks> order = engine::Enum<EUnlocks>::Values();
    // The unsigned comparison puts negative values last: -1 becomes 4294967295 and sorts after 0,
    // 1 and 2. The order matters in InitStickerPanel, where a later unit replaces an earlier one
    // on the same button. Units of equal value keep the order in which Values() gave them.
    std::stable_sort(order.begin(), order.end(), [](EUnlocks a, EUnlocks b) {
        return static_cast<uint32_t>(static_cast<int32_t>(a)) < static_cast<uint32_t>(static_cast<int32_t>(b));
    });
    return order;
}

// Changes the animated look and not the toggle's on state, so callers set both. A toggle without
// an animator, a controller or the "Selected" parameter is left as it is.
void SetSelectedLook(SmartToggle* toggle, bool selected) {
    if (!toggle)
        return;
    if (auto* animator = toggle->GetComponent<animation::Animator>();
        animator && animator->hasController() && animator->HasParameter("Selected"))
        animator->SetBool("Selected", selected);
}

// Puts the button's animator in state 1, and does nothing if it lacks the "State" parameter.
// Unlike SetSelectedLook, this needs a button that is not null.
void SetLockedState(engine::Component* button) {
    if (auto* animator = button->GetComponent<animation::Animator>();
        animator && animator->hasController() && animator->HasParameter("State"))
        animator->SetInteger("State", 1);
}

// Bubbles of other types return untouched, so callers may pass a mixed list. The image is found by
// the child name "IMG_Bubble"; renaming that child in the template would stop the colouring
// without an error.
void ColorNarration(SpeechElement* bubble, engine::Color color) {
    if (bubble->type != SpeechElement::Type::Narration)
        return;
    if (engine::Transform* t = bubble->transform()->Find("IMG_Bubble")) {
        if (auto* image = t->gameObject()->GetComponent<ui::Image>())
            image->SetColor(color);
    }
}

// The copy is switched on explicitly so that a template kept inactive still gives a visible
// button. Callers use the result without a null check, so `templ` must not be null.
template <class T>
T* Spawn(T* templ, engine::Transform* parent) {
    engine::GameObject* go = engine::Object::Instantiate(templ->gameObject(), parent);
    go->SetActive(true);
    return go->template GetComponent<T>();
}

ComicData* CurrentComic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

}  // namespace

// ---- Stickers ----

void ScreenEditPanel::InitStickerPanel() {
    if (m_NoStickerButton)
        m_NoStickerButton->onValueChanged.AddListener(Bind<bool>(
            this, [this](bool) { CloseDrawers(); }, "CloseDrawers"));
    if (!m_StickerButtonTemplate || !m_StickerButtonContainer || !m_StickerLibrary)
        return;
    // Stickers of units that are not available get no button at all. This differs from a locked
    // sticker, which gets a button that ShowStickerPanel marks as locked.
    const std::vector<EUnlocks> order = UnlockOrder();
    std::vector<EStickerList> hidden;
    for (EUnlocks key : order) {
        const Unlockable* entry = UnlockEntry(key);
        if (!entry || entry->available)
            continue;
        hidden.push_back(entry->sticker);
        if (entry->sticker2 != EStickerList::Not_Set)
            hidden.push_back(entry->sticker2);
    }
    // This unit is the default for each button until the pass below finds a more specific one. It
    // may be null, which ShowStickerPanel takes as usable.
    Unlockable* starter = UnlockEntry(EUnlocks::UnlockNameTest);
    const std::vector<Sticker>& list = m_StickerLibrary->list;
    // Entry 0 of the library is skipped. The index stored on the button is the position in the
    // library, not in the panel: if entry 3 is hidden, the buttons carry 1, 2, 4 and so on, and
    // AddSticker copies that number to the placed sticker.
    for (size_t i = 1; i < list.size(); ++i) {
        if (std::find(hidden.begin(), hidden.end(), list[i].Type()) != hidden.end())
            continue;
        StickerButton* button = Spawn(m_StickerButtonTemplate.get(), m_StickerButtonContainer.get());
        button->gameObject()->name = "TOGGLE_Sticker" + std::to_string(i);
        button->unlockable = starter;
        button->sticker = list[i];
        button->stickerIndex = static_cast<int>(i);
        _stickerList.emplace_back(button);
    }
    // Runs after the buttons exist, replacing the default unit with the one that names the
    // sticker. If two units name the same sticker, the later one in UnlockOrder stays on the
    // button.
    for (EUnlocks key : order) {
        Unlockable* entry = UnlockEntry(key);
        if (!entry)
            continue;
        for (const auto& ref : _stickerList) {
            StickerButton* button = ref.get();
            if (button->type() == entry->sticker) {
                button->unlockable = entry;
                // A unit with a single sticker is finished at its first match. With a second
                // sticker set, the scan goes on to look for that one too.
                if (entry->sticker2 == EStickerList::Not_Set)
                    break;
            } else if (button->type() == entry->sticker2) {
                button->unlockable = entry;
                break;
            }
        }
    }
}

// The flag keeps the listeners from being added again on a later showing, which would make one tap
// add several stickers. It is set even when the list is empty, so InitStickerPanel has to run
// first.
void ScreenEditPanel::ShowStickerPanel() {
    if (_stickersSetup)
        return;
    _stickersSetup = true;
    for (const auto& ref : _stickerList) {
        StickerButton* button = ref.get();
        if (!button)
            continue;
        SmartToggle* toggle = button->smartToggle();
        // A button is locked only if it has a unit, that unit is not unlocked, and the unit names
        // a sticker. A unit whose sticker is Not_Set therefore does not lock the buttons that got
        // it as their default.
        const bool usable =
            !button->unlockable || button->unlockable->unlocked || button->unlockable->sticker == EStickerList::Not_Set;
        button->SetLocked(!usable);
        if (!toggle)
            continue;
        if (usable) {
            toggle->onUserValueChanged.AddListener(Bind<bool>(
                button, [this, button](bool) { AddSticker(button); }, "AddSticker"));
        } else {
            // Moves locked buttons behind the usable ones while keeping their order among
            // themselves. With A, b, C, d, where b and d are locked, the container ends as A, C,
            // b, d. The loop walks _stickerList, so moving siblings does not disturb it.
            button->transform()->SetAsLastSibling();
            SetLockedState(button);
            toggle->onUserValueChanged.AddListener(Bind<bool>(
                button, [this, button](bool) { OnDisabledAsset(button->unlockable); }, "OnDisabledAsset"));
        }
    }
}

void ScreenEditPanel::ClearStickerSelections() {
    for (const auto& ref : _stickerList) {
        if (SmartToggle* toggle = ref ? ref->smartToggle() : nullptr) {
            // Set without notifying, so that clearing the buttons does not itself count as a
            // choice.
            toggle->SetIsOnWithoutNotify(false);
            SetSelectedLook(toggle, false);
        }
    }
}

bool ScreenEditPanel::RoomForOneMore(bool bubble) {
    // Elements that the panel holds but does not show count towards the limit as well. With a
    // limit of 10, nine held elements leave room for one more and ten are refused.
    const size_t held =
        bubble ? _speechElements.size() + mUnshownBubbles.size() : _stickerElements.size() + mUnshownStickers.size();
    if (held < static_cast<size_t>(bubble ? ComicLimits::MAX_BUBBLES : ComicLimits::MAX_STICKERS))
        return true;
    if (m_PanelFull) {
        m_PanelFull->transform()->SetAsLastSibling();
        m_PanelFull->SetActive(true);
        // Drops the pending hide before starting a new one. Otherwise a second refusal while the
        // message is up would see it vanish on the first one's timer instead of staying for the
        // full PANEL_FULL_TIME.
        CancelInvoke("HidePanelFull");
        Invoke("HidePanelFull", PANEL_FULL_TIME, [this] {
            // Checked again because this runs later, when the message object may be gone.
            if (m_PanelFull)
                m_PanelFull->SetActive(false);
        });
    }
    return false;
}

// The selections are cleared before the room check, so a refused tap does not leave its button
// switched on. The check in turn comes before the first CommitChange, so a full panel commits
// nothing.
void ScreenEditPanel::AddSticker(StickerButton* button) {
    ClearStickerSelections();
    if (!RoomForOneMore(false))
        return;
    CommitChange();
    // The template set on the panel is preferred; the one from the resources is loaded only if it
    // is missing.
    engine::GameObject* templ = m_StickerElementTemplate.get();
    if (!templ)
        templ = engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STICKER);
    if (!templ || !editingLayer())
        return;
    engine::GameObject* go = engine::Object::Instantiate(templ, editingLayer());
    go->SetActive(true);
    auto* sticker = go->GetComponent<StickerElement>();
    // Library position, type and image are all taken from the button, which must have been filled
    // by InitStickerPanel.
    sticker->index = button->stickerIndex;
    sticker->SetStickerImage(ContentSprite(button->sticker.StickerImage()));
    go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    sticker->type = button->type();
    go->name = button->sticker.Name();
    EnableManipulation(go);
    _stickerElements.emplace_back(sticker);
    UpdateMultitouch();
    CommitChange();
}

// ---- Bubbles ----

void ScreenEditPanel::InitTextPanel() {
    const std::pair<SmartToggle*, SpeechElement::Type> kinds[] = {
        {m_SpeechBubbleButton.get(), SpeechElement::Type::Speech},
        {m_ThoughtBubbleButton.get(), SpeechElement::Type::Thought},
        {m_NarationBubbleButton.get(), SpeechElement::Type::Narration}};
    for (const auto& [toggle, type] : kinds) {
        if (!toggle)
            continue;
        // A named copy, because before C++20 a lambda cannot capture a structured binding such as
        // `type`.
        const SpeechElement::Type kind = type;
        toggle->onUserValueChanged.AddListener(Bind<bool>(
            this, [this, kind](bool) { AddBubble(kind); }, "AddBubble"));
    }
    if (_selectionElement && _selectionElement->m_RotateButton)
        _selectionElement->m_RotateButton->onClick.AddListener(this, &ScreenEditPanel::OnRotateTail);
}

void ScreenEditPanel::AddBubble(SpeechElement::Type type) {
    // Any type other than Speech or Thought ends up with the narration template, both here and in
    // the resource path below.
    engine::GameObject* templ = type == SpeechElement::Type::Speech    ? m_SpeechBubble.get()
                                : type == SpeechElement::Type::Thought ? m_ThoughtBubble.get()
                                                                       : m_NarrationBubble.get();
    if (!templ) {
        const char* path = type == SpeechElement::Type::Speech    ? ComicTemplatePaths::SPEECH_BUBBLE
                           : type == SpeechElement::Type::Thought ? ComicTemplatePaths::THOUGHT_BUBBLE
                                                                  : ComicTemplatePaths::NARRATION_BUBBLE;
        templ = engine::Resources::Load<engine::GameObject>(path);
    }
    if (!templ || !editingLayer())
        return;
    if (!RoomForOneMore(true)) {
        // The tap has already switched a bubble toggle on, so a refusal has to switch it off
        // again. The normal path does the same further down.
        for (SmartToggle* toggle :
             {m_SpeechBubbleButton.get(), m_ThoughtBubbleButton.get(), m_NarationBubbleButton.get()})
            if (toggle)
                toggle->SetIsOnWithoutNotify(false);
        return;
    }
    CommitChange();
    if (_selectionElement)
        _selectionElement->transform()->SetAsLastSibling();
    engine::GameObject* go = engine::Object::Instantiate(templ, editingLayer());
    go->SetActive(true);
    go->transform()->SetAsLastSibling();
    auto* bubble = go->GetComponent<SpeechElement>();
    bubble->SetText("");
    // Only the text member for the script in use is pointed at the new bubble; the other keeps its
    // former value. SelectTextInput below relies on these being restored after the drawers close.
    if (_asianLocalization) {
        bubble->SetAsainText();
        _asianSpeechText = bubble->aText;
    } else {
        bubble->SetRomanText();
        _speechText = bubble->rText;
    }
    _selectedItem = EnableManipulation(go);
    _speechElements.emplace_back(bubble);
    _selectedSpeechElement = bubble;
    if (m_Delete)
        m_Delete->gameObject()->SetActive(true);
    // The shared input field may still hold the text of the bubble edited before. It is emptied
    // without notifying, so the clearing is not taken for typing.
    if (ui::InputFieldBase* field = ActiveInputField())
        field->SetTextWithoutNotify("");
    if (type == SpeechElement::Type::Narration) {
        // Uses the same record field that ChooseColorSet writes, so a narration bubble added later
        // matches the colour set already chosen.
        if (ComicData* comic = CurrentComic())
            ColorNarration(bubble, comic->subtitleColor);
    }
    for (SmartToggle* toggle : {m_SpeechBubbleButton.get(), m_ThoughtBubbleButton.get(), m_NarationBubbleButton.get()})
        if (toggle)
            toggle->SetIsOnWithoutNotify(false);
    // Closing the drawers ends any typing; the new bubble takes the keys again right after.
    engine::Ref<ui::TextBase> speech = _speechText, asianSpeech = _asianSpeechText;
    // A thought bubble leaves the drawers as they are. For it the two assignments below write back
    // unchanged values.
    if (type != SpeechElement::Type::Thought)
        CloseDrawers();
    _speechText = speech;
    _asianSpeechText = asianSpeech;
    // Has to come after CloseDrawers, which would otherwise close the text drawer just opened.
    SetDrawer(TextEntry);
    SelectTextInput();
    EnableDeselect(true);
    if (_selectionElement) {
        // The selection frame needs a RectTransform to follow; the cast gives null for any other
        // kind of transform. Update is called directly so that the frame fits the new bubble at
        // once instead of waiting for the next frame.
        _selectionElement->destinationElement = dynamic_cast<ui::RectTransform*>(go->transform());
        _selectionElement->gameObject()->SetActive(true);
        _selectionElement->Update();
        if (type == SpeechElement::Type::Narration && _selectionElement->m_RotateButton)
            _selectionElement->m_RotateButton->gameObject()->SetActive(false);
    }
    UpdateMultitouch();
    CommitChange();
}

void ScreenEditPanel::OnRotateTail() {
    SpeechElement* bubble = _selectedItem ? _selectedItem->GetComponent<SpeechElement>() : nullptr;
    if (!bubble)
        return;
    CommitChange();
    // Steps through four positions and wraps: 0, 1, 2, 3, then 0 again. The new value goes both to
    // the bubble and to its animator, which must agree.
    const int next = (bubble->tailPosition + 1) % 4;
    bubble->SetTailPosition(next);
    if (auto* animator = bubble->GetComponent<animation::Animator>();
        animator && animator->hasController() && animator->HasParameter(SpeechElement::TAIL_PARAMETER))
        animator->SetInteger(SpeechElement::TAIL_PARAMETER, next);
    CommitChange();
}

// ---- Sounds ----

void ScreenEditPanel::InitSoundsPanel() {
    // Two lists are kept. m_SoundsButtonList holds the toggles of the spawned buttons and may
    // contain null, while _soundButtons also holds the no-sound button, so that OnSoundChange can
    // switch that one off too.
    m_SoundsButtonList.clear();
    _soundButtons.clear();
    // The default of -1 means a player with no saved value still sees the arrow; it is hidden only
    // for a value above 0.
    if (m_FTUE_MoreSoundArrow && engine::PlayerPrefs::GetInt(HAS_SCROLLED_SOUNDS, -1) > 0)
        m_FTUE_MoreSoundArrow->SetActive(false);
    if (m_NoSoundButton) {
        m_NoSoundButton->onUserValueChanged.AddListener(Bind<bool>(
            this,
            [this](bool) {
                CommitChange();
                if (_comicPanel) {
                    if (_comicPanel->data)
                        _comicPanel->data->soundEffect = EPanelSound::None;
                    _comicPanel->panelSound = EPanelSound::None;
                }
                // Tapping the button while it is on would switch it off, so it is forced on again.
                // The panel's sound is already None here, which OnSoundChange reads to decide what
                // to clear.
                m_NoSoundButton->SetIsOnWithoutNotify(true);
                OnSoundChange(m_NoSoundButton.get());
                CommitChange();
            },
            "NoSound"));
        if (_comicPanel && _comicPanel->panelSound == EPanelSound::None)
            m_NoSoundButton->SetIsOnWithoutNotify(true);
        if (auto* none = m_NoSoundButton->GetComponent<PanelSoundButton>())
            _soundButtons.emplace_back(none);
    }
    if (!m_SoundButtonTemplate || !m_SoundButtonContainer || !m_PanelSoundMap)
        return;
    for (EPanelSound sound : engine::Enum<EPanelSound>::Values()) {
        if (sound == EPanelSound::None || !m_PanelSoundMap->ContainsKey(sound))
            continue;
        const PanelSound& entry = (*m_PanelSoundMap)[sound];
        if (!entry.IsOffered())
            continue;
        Unlockable* unit = UnlockEntry(entry.unlock);
        // A sound without a unit is left out. As UnlockEntry gives null while there is no unlock
        // manager, no sound buttons are spawned in that case.
        if (!unit || !unit->available)
            continue;
        PanelSoundButton* button = Spawn(m_SoundButtonTemplate.get(), m_SoundButtonContainer.get());
        button->gameObject()->name = "TOGGLE_Sound" + engine::Enum<EPanelSound>::Name(sound);
        button->soundEnum = sound;
        button->unlockable = unit;
        // Copied when the button is built. The listener and ShowSoundPanel read this copy and not
        // the unit, so a later change to the unit does not reach the button by itself.
        button->unlocked = unit->unlocked;
        button->soundName = entry.name;
        if (button->textField)
            button->textField->SetText(localization::LocalizationManager::GetTranslation(entry.displayName));
        if (button->m_Lock)
            button->m_Lock->SetActive(!button->unlocked);
        SmartToggle* toggle = button->smartToggle();
        m_SoundsButtonList.emplace_back(toggle);
        _soundButtons.emplace_back(button);
        if (!toggle)
            continue;
        toggle->onUserValueChanged.AddListener(Bind<bool>(
            button,
            [this, button](bool) {
                if (button->unlocked) {
                    SelectSound(button);
                    return;
                }
                if (ui::EventSystem* events = ui::EventSystem::current())
                    events->SetSelectedGameObject(button->gameObject());
                // A locked sound cannot be chosen, so the toggle goes back off before the tap is
                // handed to OnDisabledAsset. The panel's sound stays as it was.
                button->smartToggle()->SetIsOnWithoutNotify(false);
                OnDisabledAsset(button->unlockable);
            },
            "SelectSound"));
    }
    // A separate pass, because a button spawned after a locked one was moved to the end would land
    // behind it. Here the whole row exists, so the locked sounds end up last in their own order.
    for (const auto& ref : m_SoundsButtonList) {
        SmartToggle* toggle = ref.get();
        auto* button = toggle ? toggle->GetComponent<PanelSoundButton>() : nullptr;
        if (!button)
            continue;
        if (!button->unlocked)
            toggle->transform()->SetAsLastSibling();
        if (_comicPanel && button->soundEnum == _comicPanel->panelSound) {
            toggle->SetIsOnWithoutNotify(true);
            SetSelectedLook(toggle, true);
        }
    }
}

void ScreenEditPanel::ShowSoundPanel() {
    for (const auto& ref : m_SoundsButtonList) {
        SmartToggle* toggle = ref.get();
        if (!toggle || !m_SoundButtonContainer)
            continue;
        // Toggles already in the container are not parented again, which would move them to the
        // end and upset the order made in InitSoundsPanel. Passing false keeps the local placement
        // instead of the world position.
        if (toggle->transform()->parent() != m_SoundButtonContainer.get())
            toggle->transform()->SetParent(m_SoundButtonContainer.get(), false);
        auto* button = toggle->GetComponent<PanelSoundButton>();
        if (button && !button->unlocked)
            SetLockedState(button);
    }
}

// The new sound must be stored in panelSound before OnSoundChange runs, since that method spares
// whichever button matches the stored sound. The panel's data record may be absent and is then
// skipped, but the panel itself still gets the sound.
void ScreenEditPanel::SelectSound(PanelSoundButton* button) {
    CommitChange();
    SmartToggle* toggle = button->smartToggle();
    toggle->SetIsOnWithoutNotify(true);
    if (_comicPanel) {
        if (_comicPanel->data)
            _comicPanel->data->soundEffect = button->soundEnum;
        _comicPanel->panelSound = button->soundEnum;
    }
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->PlaySound(button->soundEnum);
    OnSoundChange(toggle);
    CommitChange();
}

void ScreenEditPanel::OnSoundChange(SmartToggle* selectedButton) {
    const EPanelSound current = _comicPanel ? _comicPanel->panelSound : EPanelSound::None;
    for (const auto& ref : _soundButtons) {
        PanelSoundButton* button = ref.get();
        SmartToggle* toggle = button ? button->smartToggle() : nullptr;
        // Spares the tapped button and whichever button stands for the current sound. When the
        // panel goes from sound A to sound B, panelSound already says B, so A's button no longer
        // matches and is switched off.
        if (!toggle || toggle == selectedButton || button->soundEnum == current)
            continue;
        toggle->SetIsOnWithoutNotify(false);
        SetSelectedLook(toggle, false);
    }
    SetSelectedLook(selectedButton, true);
}

// ---- Filters ----

void ScreenEditPanel::InitFilterPanel() {
    _filterList.clear();
    if (m_NoFilterButton) {
        _filterList.push_back(m_NoFilterButton);
        // Lit only if the picture shows no filter and the catalogue has no enabled None entry.
        // Otherwise the catalogue's own None button takes this role and this one is hidden.
        m_NoFilterButton->SetIsOnWithoutNotify(!NoneHasButton() && ShownFilter() == EFilter::None);
        // When the catalogue offers None as a filter of its own, that button returns the picture to no filter.
        m_NoFilterButton->gameObject()->SetActive(!NoneHasButton());
        // Picking no filter is picking the filter None, whether or not the catalogue offers a button for it.
        m_NoFilterButton->onUserValueChanged.AddListener(Bind<bool>(
            this, [this](bool) { ChooseFilter(EFilter::None); }, "NoFilter"));
    }
    if (!m_FilterButtonTemplate || !m_FilterButtonContainer || !m_PanelFilterMap)
        return;
    ui::RawImage* photo = _comicPanel ? _comicPanel->snapshotImage() : nullptr;
    for (EFilter value : engine::Enum<EFilter>::Values()) {
        if (!m_PanelFilterMap->ContainsKey(value) || !(*m_PanelFilterMap)[value].enabled)
            continue;
        const PanelFilter& entry = (*m_PanelFilterMap)[value];
        FilterButton* button = Spawn(m_FilterButtonTemplate.get(), m_FilterButtonContainer.get());
        button->gameObject()->name = "TOGGLE_Filter" + engine::Enum<EFilter>::Name(value);
        button->filter = value;
        button->Filter = entry;
        if (button->m_Text)
            button->m_Text->SetText(localization::LocalizationManager::GetTranslation(entry.Name));
        // The preview is the panel's own photo drawn through the filter shader with this filter's values.
        if (button->m_Icon) {
            if (photo && photo->texture())
                button->m_Icon->SetTexture(photo->texture());
            // Each button gets a material of its own, since the filter values are stored in the
            // material and a shared one would show the last filter on all icons.
            auto* material = engine::Object::New<graphics::Material>(graphics::Shader::kPanelFilter);
            ComicPanel::ApplyFilter(material, entry);
            button->m_Icon->SetMaterial(material);
        }
        SmartToggle* toggle = button->smartToggle();
        if (!toggle)
            continue;
        toggle->SetIsOnWithoutNotify(value == ShownFilter());
        _filterList.emplace_back(toggle);
        toggle->onUserValueChanged.AddListener(Bind<bool>(
            button, [this, value](bool) { ChooseFilter(value); }, "ChooseFilter"));
    }
}

void ScreenEditPanel::ChooseFilter(EFilter filter) {
    CommitChange();
    // Stored here because ApplyFilter returns before storing when the filter is not in its map.
    // Choosing None with a catalogue that lacks it is such a case: the panel still records None
    // and the picture is drawn with default values.
    if (_comicPanel)
        _comicPanel->SetFilter(filter);
    ApplyFilter(filter);
    for (const auto& ref : _filterList) {
        SmartToggle* toggle = ref.get();
        if (!toggle)
            continue;
        auto* button = toggle->GetComponent<FilterButton>();
        // A toggle without a FilterButton is taken as the plain no-filter button, which is on only
        // for None and only if the catalogue has no button for it. Setting every toggle, the
        // tapped one included, keeps the current filter lit when it is tapped again.
        const bool mine = button ? button->filter == filter : filter == EFilter::None && !NoneHasButton();
        toggle->SetIsOnWithoutNotify(mine);
    }
    CommitChange();
}

// Maps a filter missing from the catalogue to None for display without touching the panel's
// record. A filter that is listed but disabled is returned as it is, so no toggle lights up for
// it.
EFilter ScreenEditPanel::ShownFilter() const {
    const EFilter filter = _comicPanel ? _comicPanel->filter() : EFilter::None;
    return m_PanelFilterMap && m_PanelFilterMap->ContainsKey(filter) ? filter : EFilter::None;
}

bool ScreenEditPanel::NoneHasButton() const {
    return m_PanelFilterMap && m_PanelFilterMap->ContainsKey(EFilter::None) &&
           (*m_PanelFilterMap)[EFilter::None].enabled;
}

void ScreenEditPanel::ApplyFilter(EFilter filter) {
    // The comic manager's map comes first and the panel's own is the fallback, while the buttons
    // are built from the panel's own map.
    const FilterMap* filters = ComicManager::IsInstantiated() && ComicManager::Instance()->filterMap
                                   ? ComicManager::Instance()->filterMap.get()
                                   : m_PanelFilterMap.get();
    // A filter this app does not know (a damaged or newer file) is shown as none and left in the record.
    if (!filters || !filters->ContainsKey(filter)) {
        ComicPanel::ApplyFilter(m_SnapshotImage ? m_SnapshotImage->material() : nullptr, PanelFilter{});
        return;
    }
    // Covers callers that have not stored the filter themselves. It has to precede
    // UpdateForFilter, which works on the panel's stored state.
    if (_comicPanel && _comicPanel->filter() != filter)
        _comicPanel->SetFilter(filter);
    const PanelFilter& entry = (*filters)[filter];
    ComicPanel::ApplyFilter(m_SnapshotImage ? m_SnapshotImage->material() : nullptr, entry);
    if (_comicPanel)
        _comicPanel->UpdateForFilter();
    ComicPanel::PlaceFilterOverlay(editingLayer(), m_SnapshotImage ? m_SnapshotImage->transform() : nullptr, entry);
}

// ---- Colour sets ----

void ScreenEditPanel::InitColorPanel() {
    if (m_ColorButton)
        m_ColorButton->onClick.AddListener(this, &ScreenEditPanel::OnColorButton);
    if (!m_ColorButtonTemplate || !m_ColorButtonContainer || !m_ColorMap)
        return;
    for (EColors value : engine::Enum<EColors>::Values()) {
        if (value == EColors::NoColor || !m_ColorMap->ContainsKey(value))
            continue;
        ColorButton* button = Spawn(m_ColorButtonTemplate.get(), m_ColorButtonContainer.get());
        button->gameObject()->name = "TOGGLE_Color" + std::to_string(static_cast<int>(value));
        button->colorValue = value;
        // The button carries its colours, so ChooseColorSet needs no further look at the map.
        button->colorSet = (*m_ColorMap)[value];
        if (button->image)
            button->image->SetColor(button->colorSet.mainColor);
        if (button->secondaryImage)
            button->secondaryImage->SetColor(button->colorSet.secondaryColor);
        _colorButtons.emplace_back(button);
        if (button->smartToggle)
            button->smartToggle->onUserValueChanged.AddListener(Bind<bool>(
                button, [this, button](bool) { ChooseColorSet(button); }, "ChooseColorSet"));
    }
}

void ScreenEditPanel::ChooseColorSet(ColorButton* button) {
    CommitChange();
    const ColorSet& set = button->colorSet;
    ColorCoverOverlay(set.mainColor, set.secondaryColor);
    if (_comicPanel && _comicPanel->m_ComicPage) {
        // Passing true includes inactive children, so a cover that is currently hidden is coloured
        // as well.
        if (auto* cover = _comicPanel->m_ComicPage->GetComponentInChildren<ComicCover>(true)) {
            if (cover->coverFrame)
                cover->coverFrame->SetColor(set.mainColor);
            if (cover->coverSubtitleFrame)
                cover->coverSubtitleFrame->SetColor(set.secondaryColor);
        }
    }
    if (ComicData* comic = CurrentComic()) {
        // The comic's record keeps both the colours and the set they came from. AddBubble reads
        // subtitleColor from here for new narration bubbles.
        comic->backgroundColor = set.mainColor;
        comic->subtitleColor = set.secondaryColor;
        comic->colorSet = button->colorValue;
    }
    // The other toggles go off and the chosen one is then set on, so tapping the current set again
    // does not leave the row with nothing selected.
    for (const auto& other : _colorButtons) {
        if (other && other.get() != button && other->smartToggle)
            other->smartToggle->SetIsOnWithoutNotify(false);
    }
    if (button->smartToggle)
        button->smartToggle->SetIsOnWithoutNotify(true);
    // Narration bubbles may sit under the comic object, this editor or the edited panel. If one
    // root lies inside another, a bubble is visited twice, which merely sets the same colour
    // again.
    std::vector<engine::GameObject*> roots;
    if (ComicManager::IsInstantiated() && ComicManager::Instance()->comicObject)
        roots.push_back(ComicManager::Instance()->comicObject.get());
    roots.push_back(gameObject());
    if (_comicPanel)
        roots.push_back(_comicPanel->gameObject());
    for (engine::GameObject* root : roots) {
        for (SpeechElement* bubble : root->GetComponentsInChildren<SpeechElement>(true))
            ColorNarration(bubble, set.secondaryColor);
    }
    CommitChange();
}

void ScreenEditPanel::OnSpeakText() {
    const SpeechElement* bubble = _selectedSpeechElement.get();
    if (!bubble)
        return;
    // Narration is spoken with the Speech voice; only thought bubbles have a voice of their own.
    const speech::Voice voice =
        bubble->type == SpeechElement::Type::Thought ? speech::Voice::Thought : speech::Voice::Speech;
    StartCoroutine(SpeakWhenMade({{bubble->text(), localization::LocalizationManager::CurrentLanguageCode(), voice}}));
}

// `lines` is taken by value so that it lives in the coroutine across the waits, after OnSpeakText
// has returned. Join is asked once per frame with the same lines until it reports ready.
engine::Task<> ScreenEditPanel::SpeakWhenMade(std::vector<speech::SpeechLine> lines) {
    PanelVoice::Spoken said = PanelVoice::Join(lines);
    while (!said.ready) {
        co_await engine::NextFrame();
        said = PanelVoice::Join(lines);
    }
    // Being ready does not promise a clip; without one the coroutine ends silently. Running speech
    // is stopped first so that two taps do not talk over each other: the request that finishes
    // later replaces the earlier one.
    if (said.clip && SoundManager::IsInstantiated()) {
        SoundManager::Instance()->StopSpeech();
        SoundManager::Instance()->PlaySpeech(said.clip);
    }
}
