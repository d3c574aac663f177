/*
 * Runs one print job per opening of the popup and shows its progress. OnInit wires the buttons and
 * starts the PrintComic coroutine, which loads the comic, has ComicPdf build the document, clears
 * the comic again and saves the file. Its outcome goes through SetState, directly or by way of
 * Fail, and that alone decides which parts are visible. The popup cannot be closed with OK or Back
 * until the job has left the Printing state.
 */
#include "printing/PopupPrintComic.h"

#include <string>

#include "comic/ComicManager.h"
#include "platform/devices/DesktopOpener.h"
#include "platform/devices/Documents.h"
#include "platform/devices/Gallery.h"
#include "platform/devices/UserDirs.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/localization/LocalizationManager.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicTitle.h"
#include "printing/ComicPdf.h"
#include "screens/ScreenManager.h"

namespace {

namespace fs = std::filesystem;

std::string Term(const char* term) {
    return localization::LocalizationManager::GetTranslation(term);
}

// Where the file is, as a person finds it: its folder from the home folder, then its name.
std::string PlaceOf(const fs::path& file) {
    // With home /home/user, the file /home/user/Documents/a.pdf shows as "Documents" above
    // "a.pdf". A folder outside home has a relative path that starts with "..", or none at all,
    // and is then shown in full.
    const fs::path home = devices::UserDirs::Home();
    const fs::path folder = file.parent_path();
    const fs::path relative = folder.lexically_relative(home);
    const bool inHome = !relative.empty() && *relative.begin() != "..";
    return (inHome ? relative : folder).string() + "\n" + file.filename().string();
}

}  // namespace

void PopupPrintComic::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupPrintComic::OnInit(const std::any& aParameter) {
    if (m_OpenButton) {
        // Old listeners go first, so a second OnInit on the same popup doesn't make one tap act
        // twice.
        m_OpenButton->onClick.RemoveAllListeners();
        m_OpenButton->onClick.AddListener([this] { OnOpen(); }, this);
    }
    if (m_OkButton) {
        m_OkButton->onClick.RemoveAllListeners();
        m_OkButton->onClick.AddListener([this] { OnOk(); }, this);
    }
    // The pointer form of any_cast gives null for an empty or differently typed parameter instead
    // of throwing.
    const int* id = std::any_cast<int>(&aParameter);
    if (!id) {
        Fail("no comic was given");
        return;
    }
    SetState(EState::Printing);
    StartCoroutine(PrintComic(*id));
}

// Each way out must end in Fail or the Saved state; otherwise the popup would stay in Printing,
// where OnOk refuses to close it.
engine::Task<> PopupPrintComic::PrintComic(int aComicId) {
    co_await engine::NextFrame();  // the popup shows before the work starts
    if (!ComicManager::IsInstantiated()) {
        Fail("there is no comic manager");
        co_return;
    }
    ComicManager* comics = ComicManager::Instance();
    comics->LoadComic(aComicId);
    if (!comics->currentComic() || !comics->comicObject) {
        Fail("comic " + std::to_string(aComicId) + " cannot be opened");
        co_return;
    }
    // The views take their first ticks: pages gathered, filters, colours and texts settled.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Looked up anew because the comic may have been closed during the two frames waited.
    auto* book = comics->comicObject ? comics->comicObject->GetComponent<ComicBook>() : nullptr;
    if (!comics->currentComic() || !book) {
        Fail("comic " + std::to_string(aComicId) + " went away while it was printed");
        co_return;
    }
    // The title is made while the comic is still loaded, since its cover data is read from the
    // current comic that ClearComic puts away.
    const std::string title = ComicTitle(*comics->currentComic()->coverData, *comics->m_StoryMap);
    const ComicPdf::Result pdf = ComicPdf::Build(*book, PrintSettings{}, title);
    // The list shows no comic; the printed one goes again (it was only read).
    comics->ClearComic();
    // Checked after ClearComic, so a failed build also leaves no comic open.
    if (pdf.bytes.empty()) {
        Fail(pdf.error);
        co_return;
    }
    // Panels without a photo don't stop the print; they are named in the log and not in the popup.
    if (!pdf.blankPanels.empty()) {
        std::string panels;
        for (const ComicPdf::BlankPanel& panel : pdf.blankPanels)
            panels += (panels.empty() ? "" : "; ") + ComicPdf::Describe(panel);
        engine::Debug::Log("Printing comic " + std::to_string(aComicId) + ": these panels have no photo to show (" +
                           panels + ")");
    }
    std::string error;
    const auto saved = devices::Documents::Save(pdf.bytes, title, devices::Gallery::Today(), ".pdf", error);
    if (!saved) {
        Fail(error);
        co_return;
    }
    // Stored before the state changes to Saved, because that state can show the Open button and
    // OnOpen uses this path.
    mSaved = *saved;
    engine::Debug::Log("Printed comic " + std::to_string(aComicId) + " to " + mSaved.string());
    // SetState writes its own text here only on failure, so the place set now survives the change
    // to Saved.
    if (m_Place)
        m_Place->SetText(PlaceOf(mSaved));
    SetState(EState::Saved);
}

void PopupPrintComic::Fail(const std::string& aWhy) {
    // The exact reason goes to the log alone; the popup shows a general text.
    engine::Debug::LogWarning("The comic could not be printed: " + aWhy);
    SetState(EState::Failed);
}

// Printing shows the title alone, Saved adds the place, the hint and the buttons, and Failed adds
// the explanation and OK. The widgets may be unset, so each is tested first.
void PopupPrintComic::SetState(EState aState) {
    mState = aState;
    if (m_Title) {
        m_Title->SetText(Term(aState == EState::Printing ? "UI/SCREEN/Print/Working"
                              : aState == EState::Saved  ? "UI/SCREEN/Print/Saved"
                                                         : "UI/SCREEN/Print/Failed"));
    }
    if (m_Place) {
        if (aState == EState::Failed)
            m_Place->SetText(Term("UI/SCREEN/Print/FailedWhy"));
        m_Place->gameObject()->SetActive(aState != EState::Printing);
    }
    if (m_Hint)
        m_Hint->gameObject()->SetActive(aState == EState::Saved);
    // Open needs both a saved file and a desktop that can open it.
    if (m_OpenButton)
        m_OpenButton->gameObject()->SetActive(aState == EState::Saved && devices::DesktopOpener::available());
    if (m_OkButton)
        m_OkButton->gameObject()->SetActive(aState != EState::Printing);
}

void PopupPrintComic::OnOpen() {
    std::string error;
    // A viewer that fails to start is only logged; the popup closes either way and the file stays
    // saved.
    if (!devices::DesktopOpener::Open(mSaved, error))
        engine::Debug::LogWarning("The printed comic cannot be opened: " + error);
    OnOk();
}

void PopupPrintComic::OnOk() {
    if (mState != EState::Printing)
        ScreenManager::Instance()->Hide(EScreen::Popup_PrintComic);
}

bool PopupPrintComic::OnApplicationBack() {
    // Returns true even while printing, when OnOk ignores the request.
    OnOk();
    return true;
}

void PopupPrintComic::RemapReferences(engine::ReferenceMap& map) {
    // A new reference field has to be added to this list as well, or it would not be passed to the
    // map.
    map(m_Title);
    map(m_Place);
    map(m_Hint);
    map(m_OpenButton);
    map(m_OkButton);
    BaseScreen::RemapReferences(map);
}
