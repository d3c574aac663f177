/*
 * Checks how local help pages are parsed, found and shown, and how permission requests and system
 * intents are answered. Tests write small text pages into a folder under the test's data folder,
 * which is set as the streaming assets path, and load them back by name and language code. The
 * camera query and the page opener are installed through static functions and outlive the call, so
 * the tests check the answer without one before they install their own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/devices/LocalPage.h"
#include "platform/devices/Permissions.h"
#include "platform/devices/SystemIntents.h"
#include "platform/devices/WebView.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"

namespace {

using devices::LocalPage;

// The assets path must be set after the base SetUp, and the pages folder must exist before Page
// writes to it, since an ofstream creates no folders.
class DevicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetStreamingAssetsPath(dataDir);
        std::filesystem::create_directories(dataDir / "pages");
    }
    void Page(const std::string& file, const std::string& text) { std::ofstream(dataDir / "pages" / file) << text; }
};

// Lines next to each other join with a space into one paragraph, and a blank line, heading or
// bullet ends it. Only the first single-hash line is the title: the later one is ordinary text and
// joins "After".
TEST_F(DevicesTest, APageReadsAsTitleHeadingsParagraphsAndBullets) {
    LocalPage page = LocalPage::Parse(
        "# Title\n\nFirst line\nsame paragraph\n\n## Heading\n- one\n- two\nAfter\n"
        "# Not a second title\n");
    EXPECT_EQ(page.title, "Title");
    using K = LocalPage::Kind;
    const std::vector<std::pair<K, std::string>> expected = {{K::Paragraph, "First line same paragraph"},
                                                             {K::Heading, "Heading"},
                                                             {K::Bullet, "one"},
                                                             {K::Bullet, "two"},
                                                             {K::Paragraph, "After # Not a second title"}};
    ASSERT_EQ(page.blocks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page.blocks[i].kind, expected[i].first) << i;
        EXPECT_EQ(page.blocks[i].text, expected[i].second) << i;
    }
}

// Korean has no file and the empty code names none, so both fall back to help.en.txt. A path in
// the language code also falls back, while a path, a space or nothing in the page name gives no
// page at all.
TEST_F(DevicesTest, PagesComeInTheLanguageElseInEnglishAndOnlyByPlainNames) {
    Page("help.en.txt", "# Help\n");
    Page("help.fr.txt", "# Aide\n");
    // This page exists, so "../pages/secret" fails because of its form and not because the file is
    // absent.
    Page("secret.en.txt", "# Secret\n");
    struct Case {
        const char* name;
        const char* code;
        const char* title;  // nullptr: no page
    } cases[] = {{"help", "fr", "Aide"},
                 {"help", "ko", "Help"},
                 {"help", "", "Help"},
                 {"missing", "en", nullptr},
                 {"../pages/secret", "en", nullptr},
                 {"help", "../x", "Help"},
                 {"", "en", nullptr},
                 {"sec ret", "en", nullptr}};
    for (const Case& c : cases) {
        auto page = LocalPage::Load(c.name, c.code);
        if (!c.title) {
            EXPECT_FALSE(page) << c.name;
        } else {
            // ASSERT stops the test here, before an empty result is dereferenced below.
            ASSERT_TRUE(page) << c.name << " " << c.code;
            EXPECT_EQ(page->title, c.title);
        }
    }
}

TEST_F(DevicesTest, TheWebViewShowsLocalPagesOnlyAndAsksBeforeClosing) {
    Page("support.en.txt", "# Support\n");
    auto* view = engine::GameObject::Create("View")->AddComponent<devices::WebView>();
    // The bare name "support" is refused too, although the page exists: the "local:" prefix is
    // required.
    for (const char* url : {"https://example.org/support", "file:///etc/passwd", "support"}) {
        view->m_Url = url;
        EXPECT_FALSE(view->LoadPage("en")) << url;
    }
    view->m_Url = "local:support";
    ASSERT_TRUE(view->LoadPage("en"));
    EXPECT_TRUE(view->RequestClose()) << "nobody to ask: it may close";
    int asked = 0;
    // The callback refuses the first time (1 > 1 is false) and agrees the second time. The final
    // count of 2 shows that it is asked exactly once per request.
    view->SetShouldClose([&asked] { return ++asked > 1; });
    EXPECT_FALSE(view->RequestClose());
    EXPECT_TRUE(view->RequestClose());
    EXPECT_EQ(asked, 2);
}

TEST_F(DevicesTest, TheCameraIsGrantedWhileOneOpensAndStorageAlways) {
    using devices::Permissions;
    EXPECT_TRUE(Permissions::IsPermissionGranted(Permissions::CAMERA)) << "granted until the camera layer answers";
    // The query captures this variable by reference, so changing it below proves that the query
    // runs on each check and its answer is not cached.
    bool opens = false;
    Permissions::SetCameraQuery([&opens] { return opens; });
    EXPECT_FALSE(Permissions::IsPermissionGranted(Permissions::CAMERA));
    opens = true;
    EXPECT_TRUE(Permissions::IsPermissionGranted(Permissions::CAMERA));
    EXPECT_TRUE(Permissions::IsPermissionGranted(Permissions::WRITE_EXTERNAL_STORAGE));
    EXPECT_FALSE(Permissions::IsPermissionGranted("android.permission.RECORD_AUDIO"));
    std::string answered;
    // The callback must run before RequestPermission returns, because the next statement reads
    // what it stored.
    Permissions::RequestPermission(Permissions::CAMERA, [&](const std::string& name, bool granted) {
        answered = name + (granted ? " yes" : " no");
    });
    EXPECT_EQ(answered, std::string(Permissions::CAMERA) + " yes");
    // The query refers to a local variable of this test, so it must not outlive the test.
    engine::World::Get().Reset();
    EXPECT_TRUE(Permissions::IsPermissionGranted(Permissions::CAMERA)) << "a fresh world forgets the query";
}

TEST_F(DevicesTest, TheSettingsIntentOpensTheCameraHelpPageOrSaysWhyNot) {
    using devices::SystemIntents;
    devices::Intent intent;
    intent.action = SystemIntents::ACTION_APPLICATION_DETAILS_SETTINGS;
    std::string error;
    // With no opener installed, the right action still fails, and the error names the missing
    // viewer.
    EXPECT_FALSE(SystemIntents::StartActivity(intent, error));
    EXPECT_NE(error.find("no page viewer"), std::string::npos);
    std::string opened;
    // The opener receives the page's name and its true result makes StartActivity succeed.
    SystemIntents::SetPageOpener([&opened](const std::string& page) {
        opened = page;
        return true;
    });
    EXPECT_TRUE(SystemIntents::StartActivity(intent, error));
    EXPECT_EQ(opened, SystemIntents::CAMERA_HELP_PAGE);
    // An action other than the settings one is refused even with an opener installed.
    intent.action = "android.intent.action.VIEW";
    EXPECT_FALSE(SystemIntents::StartActivity(intent, error));
    EXPECT_NE(error.find("no desktop form"), std::string::npos);
}

}  // namespace
