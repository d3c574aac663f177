/*
 * Offers the comic's background music as a list of toggles and plays a timed preview of the track
 * that is clicked. OnInit builds the list, OnMusicButton writes each choice straight into the
 * current comic, and OnHide turns the difference from the music at opening into one history entry.
 * Between these calls mMusicAtOpen keeps the starting point and _currentButton the button clicked
 * last, which StopSound needs to reset when the preview ends.
 */
#include "presentation/ScreenEditComicMusic.h"

#include <string>

#include "analytics/KorvelTracking.h"
#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/ComicHistory.h"
#include "editing/FieldsEdit.h"
#include "editing/ScreenEditComic.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "screens/PopupNavigation.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"

namespace {

// Null without a manager or an open comic, so callers test the result before using it.
ComicData* Comic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

}  // namespace

void ScreenEditComicMusic::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (m_MusicButtonTemplate)
        m_MusicButtonTemplate->gameObject()->SetActive(false);
}

void ScreenEditComicMusic::OnInit(const std::any&) {
    _musicButtonList.clear();
    const EComicMusic current = Comic() ? Comic()->backgroundMusic : EComicMusic::None;
    mMusicAtOpen = current;
    if (m_BackButton) {
        m_BackButton->onClick.RemoveAllListeners();
        m_BackButton->onClick.AddListener([this] { Hide(); }, this);
    }
    if (m_NoMusicButton) {
        _musicButtonList.emplace_back(m_NoMusicButton.get());
        MusicButton* none = m_NoMusicButton->GetComponent<MusicButton>();
        if (none)
            none->musicEnum = EComicMusic::None;
        // The new value is ignored, because a click on the selected track switches its toggle off
        // although it remains the choice; OnMusicButton sets all toggles afresh. If the object has
        // no MusicButton, `none` is null and OnMusicButton returns at once.
        m_NoMusicButton->onUserValueChanged.AddListener([this, none](bool) { OnMusicButton(none); }, this);
        Select(m_NoMusicButton.get(), current == EComicMusic::None);
    }
    if (!m_MusicButtonTemplate || !m_ButtonList)
        return;
    // None is skipped because it has a toggle of its own, m_NoMusicButton, instead of a clone.
    for (EComicMusic music : engine::Enum<EComicMusic>::Values()) {
        if (music == EComicMusic::None)
            continue;
        auto* button = engine::Object::Instantiate(m_MusicButtonTemplate.get(), m_ButtonList.get());
        button->gameObject()->SetActive(true);
        button->gameObject()->name = "TOGGLE_Music" + engine::Enum<EComicMusic>::Name(music);
        button->musicEnum = music;
        if (button->m_Label)
            button->m_Label->SetText(
                localization::LocalizationManager::GetTranslation((*m_MusicMap)[music].localizationName));
        auto* toggle = button->GetComponent<SmartToggle>();
        if (!toggle)
            continue;
        toggle->onUserValueChanged.AddListener([this, button](bool) { OnMusicButton(button); }, this);
        _musicButtonList.emplace_back(toggle);
        Select(toggle, music == current);
        if (music == current)
            button->OnStopMusic();
    }
}

void ScreenEditComicMusic::OnMusicButton(MusicButton* musicButton) {
    if (!musicButton)
        return;
    // The pending stop belongs to the preview before this click; left running, it would cut the
    // new preview short.
    CancelInvoke(STOP_SOUND);
    SoundManager* sound = SoundManager::IsInstantiated() ? SoundManager::Instance() : nullptr;
    // A click on the track that is playing stops it. Both tests are needed: once the preview has
    // run out, the same track is still the current one, and a click should start it again.
    if (sound && sound->musicAudioSource && sound->musicAudioSource->isPlaying() &&
        sound->currentTrack == musicButton->musicEnum) {
        sound->StopMusic();
        musicButton->OnStopMusic();
    } else {
        if (_currentButton && _currentButton.get() != musicButton)
            _currentButton->OnStopMusic();
        if (sound)
            sound->PlayMusic(musicButton->musicEnum);
        musicButton->OnStartMusic();
        Invoke(STOP_SOUND, PREVIEW_SECONDS, [this] { StopSound(); });
    }
    _currentButton = musicButton;
    auto* own = musicButton->GetComponent<SmartToggle>();
    // The toggles act as a radio group: the clicked one is switched on and the others off,
    // whichever was selected before.
    for (const auto& toggle : _musicButtonList) {
        if (toggle)
            Select(toggle.get(), toggle.get() == own);
    }
    // Stored even when the click only stopped the preview, since the clicked track stays the
    // choice.
    if (ComicData* comic = Comic())
        comic->backgroundMusic = musicButton->musicEnum;
}

void ScreenEditComicMusic::Select(SmartToggle* toggle, bool on) {
    if (auto* animator = toggle->GetComponent<animation::Animator>())
        animator->SetBool("Selected", on);
    // Set without notifying, because Select also runs from inside a toggle's own change event.
    // Callers must pass a toggle that is not null.
    toggle->SetIsOnWithoutNotify(on);
    // The selected track carries the speaker mark.
    if (engine::Transform* mark = toggle->transform()->Find(MusicButton::PREVIEW_PATH))
        mark->gameObject()->SetActive(on);
}

// Runs from the timer and from OnHide. In the second case the timer may still be pending, and
// without the cancel it would later stop music that no longer belongs to this popup.
void ScreenEditComicMusic::StopSound() {
    CancelInvoke(STOP_SOUND);
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->StopMusic();
    if (_currentButton)
        _currentButton->OnStopMusic();
}

void ScreenEditComicMusic::Hide() {
    ScreenManager::Instance()->Hide(EScreen::Popup_Music);
}

void ScreenEditComicMusic::OnHide() {
    // The work below must run once: mMusicAtOpen is not moved on, so a second pass would add the
    // same change to the history again.
    if (mClosed)
        return;
    mClosed = true;
    // The tracks tried in one visit are one change of the comic: its music before and after.
    if (Comic() && Comic()->backgroundMusic != mMusicAtOpen) {
        // Opened on track A, then B and C tried: one entry from A to C. Ending on A again adds no
        // entry.
        ComicFields before, after;
        before.music = mMusicAtOpen;
        after.music = Comic()->backgroundMusic;
        ComicHistory::Current().Add(std::make_unique<FieldsEdit>(nullptr, std::move(before), std::move(after)));
    }
    if (auto* editor = ScreenManager::Instance()->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic)) {
        editor->CheckComicReady();
        editor->OnPopupComplete();
    }
    StopSound();
    Track();
}

void ScreenEditComicMusic::Track() {
    SendPopupNavigation(TemplateName(), "SCREEN_EditComic");
}

bool ScreenEditComicMusic::OnApplicationBack() {
    // Scheduled instead of called directly, so that the base class handles the back key below
    // before the popup is hidden.
    Invoke("Hide", engine::Time::deltaTime(), [this] { Hide(); });
    return BaseScreen::OnApplicationBack();
}

std::vector<SmartToggle*> ScreenEditComicMusic::toggles() const {
    std::vector<SmartToggle*> out;
    for (const auto& t : _musicButtonList) {
        if (t)
            out.push_back(t.get());
    }
    return out;
}

void ScreenEditComicMusic::OnDestroy() {
    // Covers both the preview's stop and the delayed Hide, whose callbacks hold `this`. The
    // listeners removed below hold it too, and must not be called once this screen is gone.
    CancelInvoke();
    if (m_BackButton)
        m_BackButton->onClick.RemoveAllListeners();
    for (const auto& t : _musicButtonList) {
        if (t)
            t->onUserValueChanged.RemoveAllListeners();
    }
    BaseScreen::OnDestroy();
}

void ScreenEditComicMusic::RemapReferences(engine::ReferenceMap& map) {
    map(m_BackButton);
    map(m_ButtonList);
    map(m_MusicButtonTemplate);
    map(m_NoMusicButton);
    map(_currentButton);
    for (auto& t : _musicButtonList)
        map(t);
    BaseScreen::RemapReferences(map);
}
