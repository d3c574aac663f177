/*
 * Derives a screen's template path and default layer from the spelling of its enum name, and
 * registers the app's templates in one call. Both lookups read the name's prefix, so renaming an
 * enumerator can move its screen to another path or layer. RegisterAppTemplates also sets the
 * callback through which the edit-comic hint returns control.
 */
#include <cctype>

#include "app/AppContent.h"
#include "camera/CameraTemplates.h"
#include "comic/ComicManager.h"
#include "comic/ContentCatalogues.h"
#include "editing/EditPanelTemplates.h"
#include "editing/EditingTemplates.h"
#include "editing/ScreenEditComic.h"
#include "menus/MenuTemplates.h"
#include "menus/PopupFTUEEditComic.h"
#include "presentation/ScreenTemplates.h"
#include "printing/PrintingTemplates.h"
#include "rendering/RenderingTemplates.h"
#include "sound/SoundManager.h"
#include "unlocks/UnlockTemplates.h"

std::string ScreenTemplatePath(EScreen aScreenId) {
    const std::string name = engine::Enum<EScreen>::Name(aScreenId);
    const size_t cut = name.find('_');
    if (cut == std::string::npos)
        return name;
    // Only the part before the first underscore is upper-cased, so Screen_Backdrop gives
    // "SCREEN_Backdrop".
    std::string kind = name.substr(0, cut);
    for (char& c : kind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kind + name.substr(cut);
}

EScreenLayers ScreenDefaultLayer(EScreen aScreenId) {
    if (aScreenId == EScreen::Screen_Backdrop)
        return EScreenLayers::Back;
    const std::string name = engine::Enum<EScreen>::Name(aScreenId);
    // rfind with position 0 matches only at the start, so "Popup_" further inside a name does not
    // count.
    if (name.rfind("Popup_", 0) == 0)
        return EScreenLayers::Popup;
    if (name.rfind("Overlay_", 0) == 0)
        return EScreenLayers::Overlay;
    return EScreenLayers::Main;
}

void RegisterAppTemplates() {
    // The managers that start-up creates by template path, and the comic views the comic manager builds.
    SoundManager::RegisterTemplate();
    ComicManager::RegisterTemplate();
    RegisterMenuTemplates();
    CameraTemplates::Register();
    UnlockTemplates::Register();
    RenderingTemplates::Register();
    EditingTemplates::Register(ContentCatalogues::Shared());
    ScreenTemplates::Register();
    PrintingTemplates::Register();
    EditPanelTemplates::Register();
    // The edit-comic screen's first-time hint hands control back to it when dismissed.
    PopupFTUEEditComic::editComicComplete = [](BaseScreen* aEditComic) {
        // A null pointer or another kind of screen fails the cast and is ignored.
        if (auto* screen = dynamic_cast<ScreenEditComic*>(aEditComic))
            screen->OnPopupComplete();
    };
}
