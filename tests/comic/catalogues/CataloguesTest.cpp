/*
 * Checks the comic's content catalogues from three sides: the enumerations and record defaults
 * they rest on, the installed files, and the errors that bad input produces. Tests of installed
 * content share one read-only load through Installed(), while error tests feed small JSON strings
 * to a single reader through ErrorOf and look for parts of the message. ContentCheck runs over the
 * real folder and then over a damaged temporary copy. Library and LocalizationManager hold
 * program-wide state, so the tests that fill them empty them again at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "comic/ComicLayout.h"
#include "comic/ComicPanelData.h"
#include "comic/ContentCatalogues.h"
#include "comic/Library.h"
#include "comic/StickerExtension.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "support/EngineTest.h"
#include "unlocks/ContentCheck.h"

namespace {

const std::filesystem::path kContent = QCM_CONTENT_DIR;

// Loads the installed catalogues once for the whole program.
const ContentCatalogues& Installed() {
    // Loading happens on the first call, inside a test, so a load that throws fails that test, and
    // the next call tries again. The result is const because later tests use the same object; a
    // test that wants to change it takes a copy.
    static const ContentCatalogues catalogues = ContentCatalogues::Load(kContent);
    return catalogues;
}

// Equal counts plus the presence of each enumeration value mean that the map has no missing and no
// surplus keys. E has to be named by the caller, since it cannot be deduced from the map.
template <class E, class TMap>
void ExpectEveryMember(const TMap& map) {
    EXPECT_EQ(map.Count(), engine::Enum<E>::Count()) << engine::Enum<E>::TypeName();
    for (E key : engine::Enum<E>::Values())
        EXPECT_TRUE(map.ContainsKey(key)) << engine::Enum<E>::Name(key);
}

// The message of the content error that reading `json` with `read` throws.
template <class Fn>
std::string ErrorOf(const std::string& json, Fn read) {
    // Parsing and reading share the try block, so malformed JSON and wrong content both come back
    // as a message. Exceptions not derived from std::runtime_error pass through and fail the
    // calling test.
    try {
        read(CatalogueFile::Parse(json, "test.json"));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Tests compare against this exact text to show that an input was accepted.
    return "(no error)";
}

}  // namespace

TEST(ContentEnumerationsTest, FixedValueLayouts) {
    EXPECT_EQ(engine::Enum<EComicLayouts>::Count(), 15u);
    EXPECT_EQ(engine::ToInt(EComicLayouts::Cover), 99);
    EXPECT_EQ(engine::ToInt(EColors::NoColor), 15);
    EXPECT_EQ(engine::Enum<EPremadeStory>::Count(), 31u);
    // With 31 members and a largest value of 30, the stories fill 0 to 30 without a gap.
    EXPECT_EQ(engine::ToInt(engine::Enum<EPremadeStory>::Values().back()), 30);
    EXPECT_EQ(engine::Enum<EStickerList>::Count(), 48u);
    EXPECT_EQ(engine::Enum<EStickerList>::Values().back(), EStickerList::Not_Set);  // -1 sorts last as unsigned
    // The 47 real stickers sit at the index equal to their value, 0 to 46, and Not_Set makes the
    // 48th member. The installed sticker list relies on the same numbering.
    EXPECT_EQ(engine::ToInt(engine::Enum<EStickerList>::Values()[46]), 46);
    EXPECT_EQ(engine::Enum<EComicMusic>::Values().back(), EComicMusic::None);
    EXPECT_TRUE(engine::Enum<EComicMusic>::IsDefined(static_cast<EComicMusic>(-1)));

    // Panel sounds: 25 figures x 3, eight fixed sounds, 12 more figures x 3, named <Figure>_1.._3.
    ASSERT_EQ(engine::Enum<EPanelSound>::Count(), 120u);
    const std::pair<EPanelSound, int> fixed[] = {{EPanelSound::None, 0},           {EPanelSound::LevelUp, 76},
                                                 {EPanelSound::Pop, 77},           {EPanelSound::DoorOpen, 78},
                                                 {EPanelSound::DoorClose, 79},     {EPanelSound::UIClick, 80},
                                                 {EPanelSound::Playset1Sound, 81}, {EPanelSound::Playset3Sound, 83}};
    for (auto [sound, value] : fixed)
        EXPECT_EQ(engine::ToInt(sound), value) << engine::Enum<EPanelSound>::Name(sound);
    // The figures' sounds occupy 1 to 75 (25 x 3) and 84 to 119 (12 x 3). With None at 0 and the
    // fixed sounds at 76 to 83 that makes 1 + 75 + 8 + 36 = 120. Each step takes one figure: v =
    // 84 reads its name from 84 and expects the same stem at 85 and 86.
    for (int first : {1, 84}) {
        for (int v = first; v < (first == 1 ? 76 : 120); v += 3) {
            std::string a = engine::Enum<EPanelSound>::Name(static_cast<EPanelSound>(v));
            // The suffix has to be there before two characters are cut off, otherwise the stem
            // compared below would be meaningless.
            ASSERT_TRUE(a.ends_with("_1")) << a;
            std::string figure = a.substr(0, a.size() - 2);
            EXPECT_EQ(engine::Enum<EPanelSound>::Name(static_cast<EPanelSound>(v + 1)), figure + "_2");
            EXPECT_EQ(engine::Enum<EPanelSound>::Name(static_cast<EPanelSound>(v + 2)), figure + "_3");
        }
    }
}

// These are the values of a record that no reader has filled yet. A blank sound must not count as
// offered.
TEST(CatalogueRecordsTest, Defaults) {
    ComicLayout layout;
    EXPECT_TRUE(layout.active);
    EXPECT_EQ(layout.panelCount, 1);
    EXPECT_FLOAT_EQ(layout.duration, 1.0f);

    PanelSound sound;
    EXPECT_EQ(sound.name, "Sound Blank");
    EXPECT_EQ(sound.displayName, "CONTENT/SOUND/00_Name");
    EXPECT_FALSE(sound.IsOffered());

    ComicMusic music;
    EXPECT_EQ(music.name, "Default Name");
    EXPECT_EQ(music.localizationName, "CONTENT/MUSIC/00_Name");

    PanelFilter filter;
    EXPECT_FALSE(filter.enabled);
    EXPECT_EQ(filter.colorAdd, engine::Color::black());
    EXPECT_EQ(filter.colorMultiply, engine::Color::white());
    EXPECT_FLOAT_EQ(filter.gradientPower, 1.0f);
    EXPECT_FLOAT_EQ(filter.vignetteStregth, 0.0f);
}

TEST(StickerTest, FreshStickersHaveDistinctIdsAndShowInUi) {
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        Sticker s;
        EXPECT_TRUE(s.ShowInUI());
        // 36 characters is the length of a UUID written with hyphens.
        ASSERT_EQ(s.ID().size(), 36u);
        // insert reports false for an ID already in the set, so one repeat among the 200 stickers
        // fails the test.
        EXPECT_TRUE(ids.insert(s.ID()).second);
    }
}

TEST(StickerTest, EditableCopyKeepsEveryField) {
    Sticker s;
    s.m_Name = "Pow!";
    s.m_StickerImage = "art/stickers/Pow.svg";
    s.m_Thumbnail = "art/stickers/PowSmall.svg";
    // A fresh sticker is shown in the UI, so only false can reveal a copy that forgot this field.
    s.m_ShowInUI = false;
    s.m_Type = EStickerList::Pow;
    // The copy is made through the ISticker interface, not from the concrete Sticker. Its ID has
    // to be carried over, because a newly made Sticker starts with an ID of its own.
    const ISticker& view = s;
    Sticker copy = StickerExtension::GetEditableCopy(view);
    EXPECT_EQ(copy.ID(), s.ID());
    EXPECT_EQ(copy.Name(), "Pow!");
    EXPECT_EQ(copy.StickerImage(), s.m_StickerImage);
    EXPECT_EQ(copy.Thumbnail(), s.m_Thumbnail);
    EXPECT_FALSE(copy.ShowInUI());
    EXPECT_EQ(copy.Type(), EStickerList::Pow);
    // Editing the copy must leave the source sticker untouched.
    copy.m_Name = "Changed";
    EXPECT_EQ(s.m_Name, "Pow!");
}

namespace {
class PanelSoundClipTest : public EngineTest {};
}  // namespace

TEST_F(PanelSoundClipTest, EmptyClipPlaysTheClipAtClipString) {
    auto* stored = audio::AudioClip::Create("TestPop", 100, 1, 22050);
    // The key has no file extension, the same form as the catalogue's "sounds/Pop".
    engine::Resources::RegisterAsset("sounds/TestPop", stored);
    PanelSound sound;
    sound.clipString = "sounds/TestPop";
    EXPECT_EQ(sound.GetClip(), stored);

    auto* own = audio::AudioClip::Create("Own", 100, 1, 22050);
    // clipString is still set here, so this shows that a clip assigned directly wins over the one
    // found by path.
    sound.clip = own;
    EXPECT_EQ(sound.GetClip(), own);

    // With neither a clip nor a path the result is null.
    PanelSound silent;
    EXPECT_EQ(silent.GetClip(), nullptr);
}

TEST(InstalledCataloguesTest, EveryMapHoldsEveryMember) {
    const auto& c = Installed();
    ExpectEveryMember<EComicLayouts>(*c.layouts);
    ExpectEveryMember<EColors>(*c.colors);
    ExpectEveryMember<EFilter>(*c.filters);
    ExpectEveryMember<EComicMusic>(*c.music);
    ExpectEveryMember<EPanelSound>(*c.sounds);
    ExpectEveryMember<EPremadeStory>(*c.stories);
    ExpectEveryMember<EChromaBackgrounds>(*c.backgrounds);
    // Stickers are a list, not a map, so the position acts as the key: entry i must have type i.
    // Not_Set has no entry, which is why there are 47 here against 48 enumeration members.
    ASSERT_EQ(c.stickers->list.size(), 47u);
    for (size_t i = 0; i < c.stickers->list.size(); ++i)
        EXPECT_EQ(engine::ToInt(c.stickers->list[i].Type()), static_cast<int>(i));
    // One starter for each of the 31 EPremadeStory members.
    EXPECT_EQ(c.storyStarters.size(), 31u);
}

TEST(InstalledCataloguesTest, ContentRules) {
    const auto& c = Installed();
    EXPECT_FALSE((*c.layouts)[EComicLayouts::Cover].active);  // never offered in the chooser
    for (EComicLayouts k : engine::Enum<EComicLayouts>::Values()) {
        const auto& l = (*c.layouts)[k];
        // panelCount is stored beside the panels themselves, so the two can drift apart when a
        // layout is edited.
        EXPECT_EQ(static_cast<int>(l.panels.size()), l.panelCount);
        // Fewer than three points enclose no area to draw a panel in.
        for (const auto& p : l.panels)
            EXPECT_GE(p.Outline().size(), 3u);
    }
    // Only the None sound and the button click are never offered in the sound drawer.
    for (EPanelSound k : engine::Enum<EPanelSound>::Values())
        EXPECT_EQ((*c.sounds)[k].IsOffered(), k != EPanelSound::None && k != EPanelSound::UIClick)
            << engine::Enum<EPanelSound>::Name(k);
    EXPECT_EQ((*c.sounds)[EPanelSound::Pop].clipString, "sounds/Pop");
    EXPECT_TRUE((*c.music)[EComicMusic::None].soundFile.empty());
    EXPECT_EQ((*c.music)[EComicMusic::Adventure].soundFile, "music/Adventure");
    EXPECT_FLOAT_EQ((*c.filters)[EFilter::None].vignetteStregth, 0.0f);
    const auto& intro = c.storyStarters.at(EPremadeStory::WelcomeToQuillmoor);
    EXPECT_EQ(intro.pages.front().layout, EComicLayouts::Cover);
}

TEST(InstalledCataloguesTest, LibraryHoldsTheSharedList) {
    Library::Init(Installed().stickers);
    ASSERT_EQ(Library::Stickers().size(), 47u);
    // Comparing addresses shows that Library refers to the list it was given and does not copy it.
    EXPECT_EQ(&Library::Stickers()[3], &Installed().stickers->list[3]);
    // Library keeps its list between tests, so it is reset here; a null list reads as an empty
    // one.
    Library::Init(nullptr);
    EXPECT_TRUE(Library::Stickers().empty());
}

TEST(CatalogueErrorsTest, MessagesNameFileEntryAndField) {
    auto colors = [](const CatalogueFile& f) { ContentCatalogues::ReadColors(f); };
    // Builds one valid entry for each colour. The complete list is shown to be accepted first, so
    // the duplicate case, which appends a second ColorSet3 to it, can fail only because of that
    // extra entry.
    std::string all;
    for (EColors k : engine::Enum<EColors>::Values())
        all += std::string(all.empty() ? "" : ",") + "{\"color\":\"" + engine::Enum<EColors>::Name(k) +
               "\",\"mainColor\":\"#112233\",\"secondaryColor\":\"#445566\"}";
    ASSERT_EQ(ErrorOf("{\"colors\":[" + all + "]}", colors), "(no error)");

    struct Case {
        std::string json;
        std::vector<std::string> expected;
    };
    // Several cases hold a single entry and so lack the other colours too. Their expected messages
    // name the faulty entry, so entries are checked before the list is searched for missing
    // members. With no entries at all, the first missing member, ColorSet0, is named.
    const Case cases[] = {
        {"{\"colors\":[]}", {"test.json", "EColors.ColorSet0"}},
        {"{\"colors\":[" + all +
             ",{\"color\":\"ColorSet3\",\"mainColor\":\"#000000\",\"secondaryColor\":\"#000000\"}]}",
         {"test.json", "\"ColorSet3\"", "\"color\"", "already"}},
        {"{\"colors\":[{\"color\":\"ColorSet99\"}]}", {"\"ColorSet99\"", "field \"color\"", "not a member"}},
        {"{\"colors\":[{\"color\":\"ColorSet0\",\"mainColour\":\"#000000\"}]}",
         {"entry \"ColorSet0\"", "\"mainColour\"", "spelling"}},
        {"{\"colors\":[{\"color\":\"ColorSet1\",\"mainColor\":\"red\",\"secondaryColor\":\"#000000\"}]}",
         {"entry \"ColorSet1\"", "field \"mainColor\"", "not a colour"}},
        {"{\"colors\":[{\"color\":\"ColorSet2\",\"mainColor\":[1,0,9],\"secondaryColor\":\"#000000\"}]}",
         {"field \"mainColor\"", "outside"}},
        {"{\"colors\": 3", {"test.json", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.json, colors);
        // Only fragments are matched, which leaves the rest of the wording free to change.
        for (const auto& part : c.expected)
            EXPECT_NE(message.find(part), std::string::npos) << message << "\n  wants: " << part;
    }
}

TEST(CatalogueErrorsTest, ResourcePathsStayInsideTheContentFolder) {
    // Names come from the enumerations, so the entry's key is valid and the path is what the
    // reader objects to.
    const std::string music = engine::Enum<EComicMusic>::Name(engine::Enum<EComicMusic>::Values()[0]);
    const std::string background =
        engine::Enum<EChromaBackgrounds>::Name(engine::Enum<EChromaBackgrounds>::Values()[0]);
    const std::string filter = engine::Enum<EFilter>::Name(engine::Enum<EFilter>::Values()[0]);
    struct Case {
        std::string json;
        // Each case calls a different reader, and std::function gives these lambdas one common
        // type.
        std::function<void(const CatalogueFile&)> read;
        std::string field, problem;
    };
    // Parent steps are counted along the path: "backgrounds/a/../../../x" goes down two levels and
    // up three, so it ends above the content folder. In the sticker case the raw string keeps both
    // backslashes of each pair, and JSON turns each pair into one.
    const Case cases[] = {
        {R"({"music":[{"music":")" + music + R"(","soundFile":"../../home/secret.ogg"}]})",
         [](const CatalogueFile& f) { ContentCatalogues::ReadMusic(f); }, "soundFile", "leaves the content folder"},
        {R"({"filters":[{"filter":")" + filter + R"(","UI_Thumbnail":"/etc/passwd"}]})",
         [](const CatalogueFile& f) { ContentCatalogues::ReadFilters(f); }, "UI_Thumbnail", "is an absolute path"},
        {R"({"backgrounds":[{"background":")" + background +
             R"(","backgroundLocation":"backgrounds/a/../../../x","image":"b.svg"}]})",
         [](const CatalogueFile& f) { ContentCatalogues::ReadChromaBackgrounds(f); }, "backgroundLocation",
         "leaves the content folder"},
        {R"({"list":[{"type":"Sparkle","name":"S","image":"stickers\\..\\x.svg"}]})",
         [](const CatalogueFile& f) { ContentCatalogues::ReadStickers(f); }, "image", "backslash"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.json, c.read);
        EXPECT_NE(message.find("field \"" + c.field + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    // Dots inside names are fine (the catalogue then fails only for its missing members).
    const std::string dots = ErrorOf(R"({"music":[{"music":")" + music + R"(","soundFile":"music/..intro.v2.ogg"}]})",
                                     [](const CatalogueFile& f) { ContentCatalogues::ReadMusic(f); });
    EXPECT_EQ(dots.find("soundFile"), std::string::npos) << dots;
}

TEST(CatalogueErrorsTest, LayoutsStickersAndStoriesAreCheckedInDepth) {
    auto layouts = [](const CatalogueFile& f) { ContentCatalogues::ReadLayouts(f); };
    // Two panels are announced but one is given.
    std::string msg =
        ErrorOf(R"({"layouts":[{"layout":"Layout2","panelCount":2,"panels":[{"rect":[0,0,1,1]}]}]})", layouts);
    EXPECT_NE(msg.find("entry \"Layout2\", field \"panels\""), std::string::npos) << msg;
    // The rectangle starts at 0.5 and is 0.8 wide, so it would end at 1.3, past the page's right
    // edge at 1.
    msg = ErrorOf(R"({"layouts":[{"layout":"Layout1","panels":[{"rect":[0.5,0,0.8,1]}]}]})", layouts);
    EXPECT_NE(msg.find("field \"rect\""), std::string::npos) << msg;
    // The shape has a point at x = 0.9, while its rectangle reaches only to 0.5.
    msg = ErrorOf(
        R"({"layouts":[{"layout":"Layout1","panels":[{"rect":[0,0,0.5,0.5],"shape":[[0,0],[0.9,0],[0,0.5]]}]}]})",
        layouts);
    EXPECT_NE(msg.find("field \"shape\""), std::string::npos) << msg;

    auto stickers = [](const CatalogueFile& f) { ContentCatalogues::ReadStickers(f); };
    // Pow is a valid type but stands first, where the list's numbering requires Sparkle.
    msg = ErrorOf(R"({"list":[{"type":"Pow","name":"Pow!","image":"a.svg"}]})", stickers);
    EXPECT_NE(msg.find("Position 0 must hold Sparkle"), std::string::npos) << msg;

    auto story = [](const CatalogueFile& f) { ContentCatalogues::ReadStoryStarter(f); };
    // The error has to give the path down to the bubble, since a story nests pages, panels and
    // bubbles and the field name alone would not locate it.
    msg = ErrorOf(
        R"({"story":"SkyRace","title":"T","pages":[{"layout":"Cover","panels":[{"bubbles":[{"type":"Shout","text":"Hi"}]}]}]})",
        story);
    EXPECT_NE(msg.find("story/pages[0]/panels[0]/bubbles[0]"), std::string::npos) << msg;
    EXPECT_NE(msg.find("field \"type\""), std::string::npos) << msg;
    msg = ErrorOf(
        R"({"story":"SkyRace","title":"T","pages":[{"layout":"Cover","panels":[{"bubbles":[{"text":"Hi","tail":4}]}]}]})",
        story);
    EXPECT_NE(msg.find("field \"tail\""), std::string::npos) << msg;

    // The change is made on a copy because the other tests read the shared catalogues. Removing
    // one panel leaves page 1 with fewer panels than its layout calls for.
    ContentCatalogues c = Installed();
    c.storyStarters[EPremadeStory::SkyRace].pages[1].panels.pop_back();
    try {
        c.CheckStoryStarters();
        ADD_FAILURE() << "a page with too few panels was accepted";
    } catch (const std::runtime_error& e) {
        // The damage exists only in memory, yet the message still names the story's own file,
        // where a content author would look.
        EXPECT_NE(std::string(e.what()).find("stories/SkyRace.json"), std::string::npos) << e.what();
    }
}

TEST(ContentCheckTest, InstalledContentPasses) {
    ContentCheckReport report = ContentCheck::Run(kContent);
    EXPECT_TRUE(report.ok()) << report.Text();
    // at() throws if the report has no entry for French, so an unchecked language cannot pass as a
    // fully translated one.
    EXPECT_TRUE(report.missingTranslations.at("French").empty()) << report.Text();
}

namespace {

// A private copy of the installed content that a test may damage.
class ContentCopy {
public:
    // The process id keeps test programs running side by side out of each other's folder. Within
    // one process the path is the same each time, so only one copy may exist at a time. The folder
    // is cleared first because an earlier run that ended without its destructor may have left
    // files there.
    ContentCopy() : dir(std::filesystem::temp_directory_path() / ("qcm-content-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(kContent, dir, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() { std::filesystem::remove_all(dir); }
    // Changes only the first occurrence of `from`. A failed ASSERT leaves this function but not
    // the calling test, which carries on with the failure recorded.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        auto text = engine::Files::ReadText(dir / file);
        ASSERT_TRUE(text);
        auto at = text->find(from);
        // If the installed content changes and the text is gone, this fails here rather than
        // leaving the file undamaged and the later expectations puzzling.
        ASSERT_NE(at, std::string::npos) << from;
        text->replace(at, from.size(), to);
        ASSERT_TRUE(engine::Files::WriteAtomic(dir / file, *text));
    }
    std::filesystem::path dir;
};

bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

// The damage is done in several files before one run, which shows that the check collects problems
// and does not stop at the first.
TEST(ContentCheckTest, DamagedContentIsReportedProblemByProblem) {
    ContentCopy copy;
    std::filesystem::remove(copy.dir / "art/stickers/Heart.svg");
    copy.Replace("localization/Content.csv", "CONTENT/SOUND/Pop,Pop,Pop,", "CONTENT/SOUND/Pop,Pop,,");
    // The tag36h11 family has 587 codes, numbered 0 to 586, so 600 is outside it. The same edit
    // also breaks the match between the markers and the toys, hence two of the errors expected
    // below.
    copy.Replace("markers/QuillmoorComicStudio.xml", "<Marker id=\"5\"", "<Marker id=\"600\"");
    copy.Replace("catalogues/panelsounds.json", "\"unlock\": \"UnlockName0\"", "\"unlock\": \"UnlockName1\"");

    ContentCheckReport report = ContentCheck::Run(copy.dir);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(AnyContains(report.errors, "stickers.json, entry \"Heart\", field \"image\"")) << report.Text();
    EXPECT_TRUE(AnyContains(report.errors, "600 is not a tag36h11 code")) << report.Text();
    EXPECT_TRUE(AnyContains(report.errors, "differ from the toys' emblemIndex")) << report.Text();
    EXPECT_TRUE(AnyContains(report.errors, "entry \"Bramblebot_1\", field \"unlock\"")) << report.Text();
    // An empty translation is listed by language under its term, apart from the errors. The list
    // must hold exactly this one term.
    EXPECT_EQ(report.missingTranslations.at("French"), std::vector<std::string>{"CONTENT/SOUND/Pop"});

    // Dropping one digit leaves a five-digit colour. The earlier damage is still in place, yet a
    // single error is expected: a catalogue that cannot be read ends the check before the later
    // comparisons. This step therefore has to follow the first run.
    copy.Replace("catalogues/colors.json", "\"mainColor\": \"#FFC93C\"", "\"mainColor\": \"#FFC93\"");
    report = ContentCheck::Run(copy.dir);
    ASSERT_EQ(report.errors.size(), 1u) << report.Text();
    EXPECT_NE(report.errors[0].find("colors.json, entry \"ColorSet0\", field \"mainColor\""), std::string::npos);
}

TEST(InstalledCataloguesTest, StoryWordsFollowTheLanguage) {
    using localization::LocalizationManager;
    // The order matters: the bubble is compared before French is selected, which shows that the
    // translation table agrees with the text written in the story file.
    LocalizationManager::LoadFolder(kContent / "localization");
    const auto& bubble = Installed().storyStarters.at(EPremadeStory::WelcomeToQuillmoor).pages[0].panels[0].bubbles[0];
    EXPECT_EQ(bubble.LocalizedText(), bubble.text);
    LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(bubble.LocalizedText(), "Salut ! On fait une BD ?");
    StoryStarterBubble untranslated;
    untranslated.text = "Hello";
    // A term without a translation falls back to the bubble's own text.
    untranslated.term = "CONTENT/STORY/NoSuchTerm";
    EXPECT_EQ(untranslated.LocalizedText(), "Hello");
    // The loaded languages and the current one are shared by the whole program, so they are
    // cleared for the tests that follow.
    LocalizationManager::Clear();
}

TEST(InstalledCataloguesTest, StoryPanelsBecomePanelRecords) {
    // Page 0 is the cover, so this takes the first page after it. The chosen panel must hold at
    // least one bubble and one sticker, because the first of each is read below.
    const auto& page = Installed().storyStarters.at(EPremadeStory::WelcomeToQuillmoor).pages[1];
    const StoryStarterPanel& panel = page.panels[0];
    auto record = panel.ToPanelData({400, 300});
    EXPECT_FALSE(record->HasPhoto());
    ASSERT_EQ(record->narrationList.size(), panel.bubbles.size());
    ASSERT_EQ(record->stickerList.size(), panel.stickers.size());
    const auto& b = *record->narrationList[0];
    EXPECT_EQ(b.type, panel.bubbles[0].type);
    // Story positions are fractions of the panel, while records hold offsets from its centre. In a
    // 400 x 300 panel, x = 0.25 becomes (0.25 - 0.5) * 400 = -100 and y = 0.75 becomes 75.
    EXPECT_FLOAT_EQ(b.positionX, (panel.bubbles[0].position.x - 0.5f) * 400);
    EXPECT_FLOAT_EQ(b.positionY, (panel.bubbles[0].position.y - 0.5f) * 300);
    EXPECT_EQ(record->stickerList[0]->sticker, engine::ToInt(panel.stickers[0].sticker));
    // Unlike the position, the scale is carried over without regard to the panel's size.
    EXPECT_FLOAT_EQ(record->stickerList[0]->scaleX, panel.stickers[0].scale);
}
