/*
 * Tells the child how many renderings are left, by reading the saved count, turning it into a
 * remainder and writing that into the localized text. OnInit does this when the popup is given its
 * parameter, which it ignores; okay leads back to the main menu.
 */
#include "unlocks/PopupGrindUnlock.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/localization/Localize.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnlockKeys.h"

int PopupGrindUnlock::Remaining(int aRenderCount) {
    // The count is never negative in practice; a damaged settings file must still give 1 to 10.
    const int done = ((aRenderCount % RENDERINGS_PER_REWARD) + RENDERINGS_PER_REWARD) % RENDERINGS_PER_REWARD;
    // Counts 0 and 10 both give 10, 7 gives 3, and -3 wraps to 7 done and also gives 3.
    return RENDERINGS_PER_REWARD - done;
}

std::string PopupGrindUnlock::FillIn(std::string aText, int aNumber) {
    const std::string number = std::to_string(aNumber);
    for (const char* placeholder : {"%n", "%N", "{0}"}) {
        const std::string p = placeholder;
        // The search resumes behind the inserted number, so replaced text is not scanned again.
        for (size_t at = aText.find(p); at != std::string::npos; at = aText.find(p, at + number.size()))
            aText.replace(at, p.size(), number);
    }
    return aText;
}

void PopupGrindUnlock::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (okay)
        okay->onClick.AddListener(
            [] {
                ScreenManager::Instance()->Hide(EScreen::Popup_GrindUnlock);
                ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
            },
            this);
}

void PopupGrindUnlock::OnInit(const std::any&) {
    if (!desc)
        return;
    // The number is written into the text once; a later language change must not bring the placeholder back.
    if (auto* localize = desc->GetComponent<localization::Localize>()) {
        // The localized text has to be in place before the component is switched off, because
        // FillIn works on what the text holds now.
        localize->OnLocalize();
        localize->SetEnabled(false);
    }
    desc->SetText(FillIn(desc->text(), Remaining(engine::PlayerPrefs::GetInt(UnlockKeys::RENDER_COUNT, 0))));
}

void PopupGrindUnlock::RemapReferences(engine::ReferenceMap& map) {
    map(desc);
    map(okay);
    BaseScreen::RemapReferences(map);
}
