// The comic list, the story choice and the save question in the real app, each from a fresh data folder that
// holds fixture comics packed by comic-tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

const fs::path kFixtures = fs::path(QCM_TEST_DATA_DIR) / "e2e" / "lists";

class ComicListFlow : public AppRun {
protected:
    // Text of a fixture with the outside file's path put in.
    std::string Fixture(const std::string& name) const {
        // Each pass searches from the front again, so every mark is replaced, and the loop ends
        // only as long as the inserted path does not contain the mark itself.
        std::string text = ReadFile(kFixtures / name);
        const std::string mark = "@OUTSIDE@";
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), outside().string());
        return text;
    }
    // A sibling of the data folder inside the test's own folder: a stored path to it leaves the
    // app's data, yet TearDown still removes it.
    fs::path outside() const { return dir / "outside.data"; }
    fs::path data() const { return dir / "data"; }

    // Gives back the raw status of the shell, 0 only when the tool succeeds. The arguments pass
    // through the shell, so callers quote their paths; only standard output is dropped, and the
    // tool's error messages still show.
    static int Tool(const std::string& args) {
        return std::system(("'" + std::string(QCM_BINARY_DIR) + "/comic-tool' " + args + " > /dev/null").c_str());
    }
    // Packs the comics and the list (JSON fixtures) into the data folder.
    void Pack(std::initializer_list<int> comics, const std::string& list) {
        fs::create_directories(data());
        for (int id : comics) {
            // The unnamed stream is closed at the end of this statement, so the whole text is on
            // disk before the tool reads it. Each comic, and then the list, overwrites the same
            // in.json.
            std::ofstream(dir / "in.json") << Fixture("comic_" + std::to_string(id) + ".json");
            // A failed ASSERT returns from Pack only; the calling test carries on, though it is
            // already marked as failed.
            ASSERT_EQ(Tool("pack '" + (dir / "in.json").string() + "' '" +
                           (data() / ("comic_" + std::to_string(id) + ".data")).string() + "'"),
                      0);
        }
        std::ofstream(dir / "in.json") << Fixture(list);
        ASSERT_EQ(Tool("pack '" + (dir / "in.json").string() + "' '" + (data() / "comics.dat").string() + "'"), 0);
    }
    // The comic list file as JSON.
    std::string ListJson() {
        // The dump lands beside the list as comics.dat.json, inside the data folder.
        const std::string json = DumpFile(data() / "comics.dat");
        EXPECT_FALSE(json.empty());
        return json;
    }
    static bool Lists(const std::string& json, int id) {
        // The comma ends the number, so id 2 does not match an entry with id 21. The match depends
        // on the dump's exact spacing and on another field following the id.
        return json.find("\"id\": " + std::to_string(id) + ",") != std::string::npos;
    }
    // Keeps the run's screenshots under the build folder for a person to look at.
    void KeepShots(const std::string& name) {
        const fs::path keep = fs::path(QCM_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(keep);
        // Looks only at the top level of the run's folder. Pictures of the same name are
        // overwritten, but others kept by earlier runs stay.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
    RunResult RunScript(const std::string& name, const std::string& answer = "", const std::string& shown = "") {
        std::string script = ReadFile(kFixtures / name);
        // Unlike Fixture, this replaces only the first place of each mark; a script without the
        // marks runs unchanged.
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"@ANSWER@", answer}, {"@SHOWN@", shown}}) {
            if (const size_t at = script.find(mark); at != std::string::npos)
                script.replace(at, mark.size(), text);
        }
        // The list of expected errors is empty, so any error or exception line the app logs fails
        // the test.
        return Run(script, kScreensStillMissing, "--camera synthetic");
    }
};

TEST_F(ComicListFlow, ReadingTheSecondComicThenDeletingItLeavesTheOthersAlone) {
    Pack({1, 2, 3}, "comics.json");
    // Read before the run, so that the comparison afterwards covers every byte of the two comics
    // that stay.
    const std::string first = ReadFile(data() / "comic_1.data");
    const std::string third = ReadFile(data() / "comic_3.data");
    RunResult r = RunScript("read-and-delete.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    KeepShots("comic-list");
    EXPECT_FALSE(fs::exists(data() / "comic_2.data"));
    EXPECT_EQ(ReadFile(data() / "comic_1.data"), first);
    EXPECT_EQ(ReadFile(data() / "comic_3.data"), third);
    const std::string list = ListJson();
    EXPECT_FALSE(Lists(list, 2)) << list;
    EXPECT_TRUE(Lists(list, 1) && Lists(list, 3)) << list;
}

TEST_F(ComicListFlow, AComicWhoseStoredPathLeavesTheDataFolderIsDeletedWithoutTouchingThatFile) {
    Pack({1, 4}, "comics-outside.json");
    std::ofstream(outside()) << "not the app's";
    RunResult r = RunScript("delete-outside.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    // Comparing the text catches both a deleted file, which reads as empty, and one that was
    // written over.
    EXPECT_EQ(ReadFile(outside()), "not the app's");
    EXPECT_FALSE(fs::exists(data() / "comic_4.data"));
    EXPECT_TRUE(fs::exists(data() / "comic_1.data"));
    const std::string list = ListJson();
    EXPECT_FALSE(Lists(list, 4)) << list;
    EXPECT_TRUE(Lists(list, 1)) << list;
}

TEST_F(ComicListFlow, AStoryStarterKeptAtTheSaveQuestionIsSavedOnceAndListedFirst) {
    Pack({1}, "comics-one.json");
    RunResult r = RunScript("story-save.txt", "BTN_Yes", "active");
    ASSERT_EQ(r.status, 0) << r.output;
    KeepShots("story-save");
    // The new comic takes the next id: one file, one list entry, after comic 1 (so shown first).
    EXPECT_TRUE(fs::exists(data() / "comic_2.data"));
    EXPECT_FALSE(fs::exists(data() / "comic_3.data"));
    const std::string list = ListJson();
    const size_t at = list.find("\"id\": 2,");
    ASSERT_NE(at, std::string::npos) << list;
    // Searching on from one character past the first match finds a second entry for the same id.
    EXPECT_EQ(list.find("\"id\": 2,", at + 1), std::string::npos) << "listed once: " << list;
    // If comic 1 had vanished, find would give npos, the largest value, and this check would fail
    // too.
    EXPECT_GT(at, list.find("\"id\": 1,")) << list;
    EXPECT_NE(list.find("\"storyStarter\": true"), std::string::npos) << list;
}

TEST_F(ComicListFlow, AStoryStarterThrownAwayAtTheSaveQuestionIsNotWrittenNorShown) {
    Pack({1}, "comics-one.json");
    // The same script as in the saving test, with the other button and the opposite expectation
    // for what is shown afterwards.
    RunResult r = RunScript("story-save.txt", "BTN_No", "missing");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(data() / "comic_2.data"));
    EXPECT_TRUE(fs::exists(data() / "comic_1.data"));
}

TEST_F(ComicListFlow, EndingTheAppWithAnOpenComicKeepsItOnlyWhenItHasAPhoto) {
    struct Case {
        const char* script;
        bool kept;
    };
    for (const Case& c : {Case{"exit-with-photo.txt", true}, Case{"exit-without-photo.txt", false}}) {
        // Both cases look for comic_0.data, so the file kept by the first would make the second
        // fail if the folder were not emptied.
        fs::remove_all(data());
        RunResult r = RunScript(c.script);
        ASSERT_EQ(r.status, 0) << c.script << "\n" << r.output;
        EXPECT_EQ(fs::exists(data() / "comic_0.data"), c.kept) << c.script;
        // The log message and the file must agree: both present with a photo, both absent without
        // one.
        EXPECT_EQ(r.output.find("saved on the way out") != std::string::npos, c.kept) << c.script;
        if (c.kept) {
            const std::string list = ListJson();
            EXPECT_TRUE(Lists(list, 0)) << list;
        }
    }
}

TEST_F(ComicListFlow, PrintingSavesNewBookletsInTheDocumentsFolder) {
    Pack({1, 2, 3}, "comics.json");
    const std::string comic = ReadFile(data() / "comic_2.data");
    // Has to exist before the app starts and to outlive the checks below, which read the booklets
    // under its path.
    const TemporaryHome home;
    RunResult r = RunScript("print.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    KeepShots("print");
    const fs::path folder = home.path() / "Documents" / "Quillmoor Comics";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Folder order is unspecified, so length decides: the plain name has 31 characters, the one
    // with " (2)" has 35. Sorting by text would put the second first, since a space comes before a
    // full stop.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // "<title> <date>.pdf", then the same with " (2)": two taps before the popup printed once.
    ASSERT_EQ(names.size(), 2u) << r.output;
    // Checks only the shape of the date, so the test passes on any day.
    const std::regex first("The Puddle Giant \\d{4}-\\d{2}-\\d{2}\\.pdf");
    EXPECT_TRUE(std::regex_match(names[0], first)) << names[0];
    // Cutting the last 4 characters removes ".pdf", so the second name must carry the same date as
    // the first.
    EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + " (2).pdf");
    for (const std::string& name : names) {
        const fs::path infoFile = dir / (name + ".txt");
        // Needs pdfinfo on the machine; a missing tool or a file it cannot open gives a status
        // other than 0. The quotes hold the spaces and brackets of the names together.
        ASSERT_EQ(std::system(("pdfinfo '" + (folder / name).string() + "' > '" + infoFile.string() + "'").c_str()), 0);
        const std::string info = ReadFile(infoFile);
        // The run of spaces is pdfinfo's own column padding, and the line break makes the title
        // match to its end.
        EXPECT_NE(info.find("Title:           The Puddle Giant\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;  // a booklet: one sheet, two sides
    }
    EXPECT_EQ(ReadFile(data() / "comic_2.data"), comic) << "printing only reads the comic";
}

}  // namespace
