/*
 * Covers the way of a translation from CSV text to a shown string: CsvTable splits the text into
 * rows, LanguageSource checks them and makes a table, LocalizationManager looks keys up in the
 * current language, and Localize passes the result to a target component. The manager is static
 * state shared by all tests, so it is cleared before and after use. The last test loads the
 * installed tables instead of the small one defined here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/localization/CsvTable.h"
#include "platform/localization/ILocalizeTarget.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "support/EngineTest.h"

using namespace localization;

namespace {

// Two cells are left empty on purpose: Korean for the Quit question and French for Pop. The
// fallback and MissingTranslations checks depend on exactly these gaps.
const char* kTable =
    "Key,English [en],French [fr],Korean [ko]\n"
    "UI/SCREEN/EditComic/Title,My Comic,Ma BD,나의 만화\n"
    "UI/SCREEN/Quit/Question,\"Leave, really?\",\"Partir, vraiment ?\",\n"
    "CONTENT/SOUND/Pop,Pop,,뽕\n";

class LocalizationTest : public EngineTest {
protected:
    // The base fixture comes up first and goes down last, so the manager is cleared while the
    // engine fixture is still in place.
    void SetUp() override {
        EngineTest::SetUp();
        LocalizationManager::Clear();
        LocalizationManager::AddSource(LanguageSource::Parse(kTable, "Test.csv"));
    }
    void TearDown() override {
        LocalizationManager::Clear();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST(CsvTableTest, QuotesCommasLineBreaksAndBom) {
    // A byte order mark is dropped, a doubled quote inside quotes becomes one quote, and a line
    // break inside quotes stays in the field as \r\n. The final line break starts no third row,
    // while the two commas after x give two empty fields.
    auto rows = CsvTable::Parse(
        "\xEF\xBB\xBF"
        "a,\"b, \"\"c\"\"\",\"two\r\nlines\"\r\nx,,\n",
        "t.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b, \"c\"", "two\r\nlines"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"x", "", ""}));
}

TEST(CsvTableTest, MalformedTablesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (Case c : {Case{"a,b\nc,\"open\n", "t.csv, line 2"}, Case{"a,\"q\"x\n", "t.csv, line 1"}}) {
        try {
            CsvTable::Parse(c.text, "t.csv");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // In order: a language without a code, an empty key, a key given twice, a row with more cells
    // than the header, and two columns with the same code.
    for (const char* bad : {"Key,English\nx,y\n", "Key,English [en]\n,text\n", "Key,English [en]\na,1\na,2\n",
                            "Key,English [en]\na,1,2\n", "Key,English [en],Anglais [en]\n"})
        EXPECT_THROW(LanguageSource::Parse(bad, "bad.csv"), std::runtime_error) << bad;
}

TEST_F(LocalizationTest, LooksUpInCurrentLanguageWithEnglishFallback) {
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en");
    EXPECT_EQ(LocalizationManager::GetTranslation("UI/SCREEN/Quit/Question"), "Leave, really?");

    // A language can be chosen by code or by name, and KOREAN below shows that case does not
    // matter.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
    EXPECT_EQ(LocalizationManager::GetTranslation("UI/SCREEN/EditComic/Title"), "Ma BD");
    EXPECT_EQ(LocalizationManager::GetTranslation("CONTENT/SOUND/Pop"), "Pop");  // missing in French

    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("KOREAN"));
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ko");
    EXPECT_EQ(LocalizationManager::GetTranslation("UI/SCREEN/Quit/Question"), "Leave, really?");
    // An unknown key comes back as its own text, so a lookup always has something to show.
    EXPECT_EQ(LocalizationManager::GetTranslation("UI/SCREEN/Unknown"), "UI/SCREEN/Unknown");

    std::string text;
    // With false as the last argument the empty French cell is reported as a failure, although
    // GetTranslation above gave the English text for it.
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("CONTENT/SOUND/Pop", text, "fr", false));
    EXPECT_EQ(LocalizationManager::MissingTranslations("French"), std::vector<std::string>{"CONTENT/SOUND/Pop"});
    EXPECT_EQ(LocalizationManager::MissingTranslations("ko"), std::vector<std::string>{"UI/SCREEN/Quit/Question"});
}

TEST_F(LocalizationTest, UnknownLanguageKeepsTheCurrentOneAndWarns) {
    engine::Debug::Capture log;
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Klingon"));
}

TEST_F(LocalizationTest, KeyDefinedInTwoTablesIsAnError) {
    EXPECT_THROW(
        LocalizationManager::AddSource(LanguageSource::Parse("Key,English [en]\nCONTENT/SOUND/Pop,x\n", "Other.csv")),
        std::runtime_error);
}

namespace {
// Stands in for a text component and keeps the last string it was given.
class FakeText : public engine::Component, public ILocalizeTarget {
public:
    std::string shown;
    void SetLocalizedText(const std::string& aText) override { shown = aText; }
};
}  // namespace

TEST_F(LocalizationTest, LocalizerFollowsLanguageChangesUntilSwitchedOff) {
    auto* go = engine::GameObject::Create("TXT_Title");
    auto* text = go->AddComponent<FakeText>();
    auto* loc = go->AddComponent<Localize>();
    loc->SetTerm("UI/SCREEN/EditComic/Title");
    EXPECT_EQ(text->shown, "My Comic");

    LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(text->shown, "Ma BD");

    loc->SetEnabled(false);
    // A text that no table contains makes an unwanted update visible. Switching the localizer on
    // again must then fetch Korean, the language chosen while it was off.
    text->shown = "Typed by the child";
    LocalizationManager::SetCurrentLanguage("Korean");
    EXPECT_EQ(text->shown, "Typed by the child");

    loc->SetEnabled(true);
    EXPECT_EQ(text->shown, "나의 만화");
}

// Uses no fixture, so it has to clear the shared manager itself on both sides.
TEST(InstalledLocalizationTest, EnglishAndFrenchAreCompleteAndKoreanIsThere) {
    LocalizationManager::Clear();
    LocalizationManager::LoadFolder(std::filesystem::path(QCM_CONTENT_DIR) / "localization");
    EXPECT_TRUE(LocalizationManager::MissingTranslations("English").empty());
    EXPECT_TRUE(LocalizationManager::MissingTranslations("French").empty());
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("Korean"));
    EXPECT_NE(LocalizationManager::GetTranslation("UI/SCREEN/EditComic/Title"), "UI/SCREEN/EditComic/Title");
    // Korean may have gaps, but fewer than a tenth of the terms, rounded down: with 95 terms at
    // most 8 may be absent.
    EXPECT_LT(LocalizationManager::MissingTranslations("Korean").size(), LocalizationManager::Terms().size() / 10);
    LocalizationManager::Clear();
}
