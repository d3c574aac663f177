// Print in the comic list: the popup saves the selected comic's booklet into the documents folder and says where,
// offers to open it only on the desktop, and tells the child kindly when it could not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/devices/DesktopOpener.h"
#include "platform/engine/Debug.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/CanvasRenderer.h"
#include "presentation/ComicCoverButton.h"
#include "presentation/ScreenMyComics.h"
#include "presentation/ScreenTemplates.h"
#include "printing/PopupPrintComic.h"
#include "printing/PrintingTemplates.h"
#include "support/ScreenFixture.h"
#include "support/TemporaryHome.h"

namespace {

namespace fs = std::filesystem;

class PrintPopup : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        temporaryHome.emplace();
        home = temporaryHome->path();
        graphics::Screen::SetResolution(2048, 1536);
        graphics::ImageDecoder::RegisterLoaders();
        ComicManager::RegisterTemplate();
        SoundManager::RegisterTemplate();
        ScreenTemplates::Register();
        PrintingTemplates::Register();
        StartScreens({{EScreen::Screen_MyStories, {Template("SCREEN_MyStories"), EScreenLayers::Main}},
                      {EScreen::Popup_PrintComic, {Template("POPUP_PrintComic"), EScreenLayers::Popup}},
                      {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}}});
        Frame();
    }
    void TearDown() override {
        // The switch is static, so a test that turned it on would pass it to the next one. Here it
        // is reset even when a failed ASSERT ends the test early.
        devices::DesktopOpener::SetEnabled(false);
        ScreenFixture::TearDown();
        // Goes last, the reverse of SetUp, so the home folder outlasts the screens that were using
        // it.
        temporaryHome.reset();
    }

    // A saved comic of a cover and one page, listed, with the list shown and the comic selected.
    int ListAndSelect(const std::string& title) {
        manager->CreateBlankComic();
        manager->AddPage(EComicLayouts::Layout2);
        Frame();
        manager->currentComic()->coverData->storyName = title;
        EXPECT_EQ(manager->SaveComic(), ESaveResult::Saved);
        // Read before the list is shown, because the loop below needs it to recognise the comic's
        // entry.
        const int id = manager->currentComic()->coverData->id;
        screens->Show(EScreen::Screen_MyStories, EScreenHistory::Register);
        Settle();
        // Entries are matched by comic id rather than by position, so the order of the list does
        // not matter. If none matches, nothing is selected and the id is still returned.
        for (SmartToggle* t : list()->entries()) {
            if (t->GetComponent<ComicCoverButton>()->comicIndex == id)
                list()->OnSelectStory(t);
        }
        return id;
    }
    void Print(int id) {
        list()->PrintIndex(id);
        Settle();
    }
    ScreenMyComics* list() const { return screens->GetScreen<ScreenMyComics>(EScreen::Screen_MyStories); }
    // Null while the popup is not on screen; the tests use this to tell whether it opened or
    // closed.
    PopupPrintComic* popup() const { return screens->GetScreen<PopupPrintComic>(EScreen::Popup_PrintComic); }
    fs::path folder() const { return home / "Documents" / "Quillmoor Comics"; }

    // Optional so that it can be created in SetUp and released in TearDown at a chosen moment,
    // instead of living exactly as long as the fixture.
    std::optional<TemporaryHome> temporaryHome;
    fs::path home;
};

TEST_F(PrintPopup, SavesTheSelectedComicsBookletAndSaysWhere) {
    const int id = ListAndSelect("Kite Weather");
    Print(id);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->state(), PopupPrintComic::EState::Saved);
    ASSERT_EQ(popup()->savedFile().parent_path(), folder());
    EXPECT_TRUE(fs::is_regular_file(popup()->savedFile()));
    // With a start position of 0, rfind can only match at the very beginning, so a result of 0
    // means the name starts with the title and a space, and more text follows.
    EXPECT_EQ(popup()->savedFile().filename().string().rfind("Kite Weather ", 0), 0u);
    EXPECT_EQ(popup()->m_Title->text(), "Saved!");
    EXPECT_EQ(popup()->m_Place->text(), "Documents/Quillmoor Comics\n" + popup()->savedFile().filename().string());
    // Headless (as in every test) there is no desktop viewer to offer.
    EXPECT_FALSE(popup()->m_OpenButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup()->m_OkButton->gameObject()->activeSelf());
    // The list shows no comic afterwards, as before the print.
    EXPECT_EQ(manager->currentComic(), nullptr);
    EXPECT_EQ(manager->comicObject, nullptr);

    popup()->OnOk();
    Settle();
    EXPECT_FALSE(popup());
    // Closing the popup must leave the list's selection on the same comic.
    EXPECT_EQ(list()->selected()->comicIndex, id);
}

TEST_F(PrintPopup, OnADesktopWithAViewerItOffersToOpenTheBooklet) {
    // A desktop whose viewer is not installed: nothing to offer.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The bin folder does not exist yet, so a search of this PATH finds no program at all,
    // whatever the machine running the test has installed.
    setenv("PATH", (dataDir / "bin").c_str(), 1);
    devices::DesktopOpener::SetEnabled(true);
    const int id = ListAndSelect("Kite Weather");
    Print(id);
    ASSERT_TRUE(popup());
    EXPECT_FALSE(popup()->m_OpenButton->gameObject()->activeSelf());
    popup()->OnOk();
    Settle();

    // xdg-open on the PATH (a stand-in the test never starts).
    fs::create_directories(dataDir / "bin");
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and looked for.
    std::ofstream(dataDir / "bin" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(dataDir / "bin" / "xdg-open", fs::perms::owner_all);
    Print(id);
    // Put back before the ASSERT below, which could otherwise leave the test with the changed PATH
    // still in place.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(popup()->m_OpenButton->gameObject()->activeSelf());
    // The desktop's look, kept under the build folder for a person to look at.
    Frame(30);
    ui::CanvasRenderer::EnsureInstalled();
    graphics::Renderer::RenderFrame();
    const fs::path shots = fs::path(QCM_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(graphics::Screen::SaveFrame(shots / "print-saved-desktop.png"));
}

TEST_F(PrintPopup, SpeaksTheChildsLanguage) {
    localization::LocalizationManager::EnsureLoaded();
    ASSERT_TRUE(localization::LocalizationManager::SetCurrentLanguage("ko"));
    Print(ListAndSelect("Kite Weather"));
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->m_Title->text(), "저장했어요!");
    EXPECT_EQ(popup()->m_Hint->text(), localization::LocalizationManager::GetTranslation("UI/SCREEN/Print/Hint"));
    // The comparison above would also hold if both sides gave the same wrong text; finding the
    // Korean word for "both sides" shows that the hint is really translated.
    EXPECT_NE(popup()->m_Hint->text().find("양면"), std::string::npos);
    const auto* ok = popup()->m_OkButton->transform()->Find("TXT_Label")->gameObject()->GetComponent<ui::TextBase>();
    EXPECT_EQ(ok->text(), "확인");
    // The language is shared by the whole process, and other tests here compare English words such
    // as "Saved!".
    localization::LocalizationManager::SetCurrentLanguage("en");
}

TEST_F(PrintPopup, NothingPrintsWithoutASelection) {
    ListAndSelect("Kite Weather");
    list()->DeleteIndex();  // the selection goes with the comic
    list()->PrintIndex(0);
    Settle();
    EXPECT_FALSE(popup());
}

struct FailureCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ for each case.
    const char* what;
    bool removeComic;     // the comic's file goes after listing
    bool blockDocuments;  // a file stands where the documents folder should be
};

// PrintPopup already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class PrintFailure : public PrintPopup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrintFailure, SaysItDidNotWorkAndSavesNothing) {
    const int id = ListAndSelect("Kite Weather");
    if (GetParam().removeComic)
        fs::remove(ComicManager::ComicPath(id));
    // The file takes the folder's name, so no folder can be created beneath it. This happens after
    // the comic is saved and listed, so only the print meets the obstacle.
    if (GetParam().blockDocuments)
        std::ofstream(home / "Documents") << "not a folder";
    // Starts just before the print, so the warning found below comes from printing and not from
    // the preparation.
    engine::Debug::Capture log;
    Print(id);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->state(), PopupPrintComic::EState::Failed);
    EXPECT_EQ(popup()->m_Title->text(), "Oops!");
    EXPECT_TRUE(popup()->m_Place->gameObject()->activeSelf());
    EXPECT_FALSE(popup()->m_OpenButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup()->m_OkButton->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "The comic could not be printed")) << log.Text();
    // Holds for both faults: when Documents is a plain file, a path beneath it counts as not
    // existing and exists returns false without throwing.
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_EQ(manager->currentComic(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrintFailure,
                         ::testing::Values(FailureCase{"ComicFileGone", true, false},
                                           FailureCase{"DocumentsNotAFolder", false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
