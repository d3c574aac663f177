// The road of one comic in the real app, from an empty data folder with the synthetic camera; and the app on a
// data folder whose files are damaged, which still reaches the main menu and loses none of the readable comics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

const fs::path kRoad = fs::path(QCM_TEST_DATA_DIR) / "e2e" / "road";
const fs::path kLists = fs::path(QCM_TEST_DATA_DIR) / "e2e" / "lists";

class Road : public AppRun {
protected:
    fs::path data() const { return dir / "data"; }
    // Returns what std::system gives, which is a raw wait status and not the tool's exit code, so
    // compare it with 0 only. Callers add their own redirections to args.
    static int Tool(const std::string& args) {
        return std::system(("'" + std::string(QCM_BINARY_DIR) + "/comic-tool' " + args).c_str());
    }
    // A saved file as JSON (comic-tool dump).
    std::string Dump(const fs::path& file) {
        // Every call overwrites the same dump.json. The text is handed back as a string, so an
        // earlier result stays valid after the next call.
        const fs::path out = dir / "dump.json";
        EXPECT_EQ(Tool("dump '" + file.string() + "' > '" + out.string() + "'"), 0) << file;
        return ReadFile(out);
    }
    // Comics 1, 2 and 3 of the comic-list fixtures and their list, packed into the data folder.
    void PackThreeComics() {
        fs::create_directories(data());
        // The list is packed as comics.dat and the comics as comic_N.data. A failed ASSERT_EQ here
        // leaves only this helper, and the calling test carries on with a folder that is partly
        // filled.
        for (const std::string name : {"comic_1", "comic_2", "comic_3", "comics"})
            ASSERT_EQ(Tool("pack '" + (kLists / (name + ".json")).string() + "' '" +
                           (data() / (name + (name == "comics" ? ".dat" : ".data"))).string() + "' > /dev/null"),
                      0);
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(Road, ABlankComicWithEveryPanelPhotographedAndMusicIsKeptAndRead) {
    RunResult r = Run(ReadFile(kRoad / "comic.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string comic = Dump(data() / "comic_0.data");
    // The two counts work together: three embedded pictures, and no pixels field left null, mean
    // that no panel of the saved comic is without its photo.
    EXPECT_EQ(Count(comic, "\"pixels\": \"iVBOR"), 3u) << "the cover's panel and the two of page 2 hold photos";
    EXPECT_EQ(Count(comic, "\"pixels\": null"), 0u);
    // The comma belongs to the pattern, since without it a music number such as 70 would match as
    // well. The id searches below end in a comma for the same reason.
    EXPECT_NE(comic.find("\"backgroundMusic\": 7,"), std::string::npos) << "the music chosen (Safari)";
    EXPECT_NE(Dump(data() / "comics.dat").find("\"id\": 0,"), std::string::npos);
}

// Each case damages the folder of three saved comics in its own way.
TEST_F(Road, DamagedFilesStillLeadToTheMenuAndLoseNoReadableComic) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so whatever a damage
        // function needs must come through its parameter or have static storage.
        void (*damage)(const fs::path& data);
        std::vector<std::string> errors;
    };
    auto randomBytes = [](size_t size) {
        // The fixed seed yields the same bytes on every run, so a failure can be repeated.
        std::mt19937 random(20261225);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xff);
        return bytes;
    };
    // Static so that the captureless lambdas below can use it. It is filled before any of them is
    // called.
    static std::string noise;
    noise = randomBytes(4096);
    const Case cases[] = {
        {"truncated comic list",
         [](const fs::path& data) {
             // The list is read in full before the stream is opened, because opening an ofstream
             // empties the file.
             const std::string list = ReadFile(data / "comics.dat");
             std::ofstream(data / "comics.dat", std::ios::binary) << list.substr(0, list.size() / 2);
         },
         {"The comic list cannot be read"}},
        {"a comic file of random bytes",
         [](const fs::path& data) { std::ofstream(data / "comic_3.data", std::ios::binary) << noise; },
         {"comic_3"}},
        {"both: the list is rebuilt without the unreadable comic",
         [](const fs::path& data) {
             std::ofstream(data / "comic_3.data", std::ios::binary) << noise;
             std::ofstream(data / "comics.dat", std::ios::binary) << noise.substr(0, 100);
         },
         {"The comic list cannot be read", "comic_3"}},
        {"the comic list gone", [](const fs::path& data) { fs::remove(data / "comics.dat"); }, {}},
        {"a settings file of garbage",
         [](const fs::path& data) { std::ofstream(data / "settings.txt", std::ios::binary) << noise; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so neither the damage nor the files saved by the
        // previous case can reach the next one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        PackThreeComics();
        // The bytes are taken after packing and before the damage. No case touches comics 1 and 2,
        // so both files must come out of the run byte for byte the same.
        const std::string first = ReadFile(data() / "comic_1.data");
        const std::string second = ReadFile(data() / "comic_2.data");
        c.damage(data());
        RunResult r = Run(ReadFile(kRoad / "damaged.txt"), c.errors, "--camera synthetic");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(ReadFile(data() / "comic_1.data"), first);
        EXPECT_EQ(ReadFile(data() / "comic_2.data"), second);
        const std::string list = Dump(data() / "comics.dat");
        // Only ids 1 and 2 are looked for, since two of the cases make comic 3 unreadable and the
        // same checks serve every case.
        EXPECT_NE(list.find("\"id\": 1,"), std::string::npos) << list;
        EXPECT_NE(list.find("\"id\": 2,"), std::string::npos) << list;
    }
}

}  // namespace
