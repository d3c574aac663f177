/*
 * Tests the file helpers that the rest of the engine stores its data with, using real files in the
 * data folder of each test. Reading is checked for refusing odd file kinds and for its size limit,
 * writing for leaving no temporary and not following a link. The last two tests cover the care of
 * that folder: clearing out stale temporaries, and moving a damaged file aside without losing what
 * already has the chosen name.
 */
#include "platform/engine/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using FilesTest = EngineTest;

// Something other than a regular file where a file is expected: a reader must refuse it at once, never wait.
struct Odd {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*make)(const fs::path&);
    const char* kind;
};

// The device is reached through a link to /dev/null, so the kind has to be judged by the link's
// target. The ASSERT in the first lambda leaves only that lambda, not the test calling it.
const Odd kOdd[] = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "named pipe"},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "device"},
};

TEST_F(FilesTest, ReadersRefuseAnythingButARegularFileWithoutBlocking) {
    for (const Odd& odd : kOdd) {
        SCOPED_TRACE(odd.name);
        const fs::path p = dataDir / odd.name;
        odd.make(p);
        std::string error;
        // An ordinary open of a pipe waits for the other end, for reading and appending alike. No
        // other end exists here, so a missing check would show as a hanging test.
        EXPECT_FALSE(Files::ReadAll(p, 1u << 20, &error));
        EXPECT_NE(error.find(odd.kind), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_FALSE(Files::OpenForReading(p, error));
        EXPECT_FALSE(Files::Append(p, "x\n", error));
    }
}

TEST_F(FilesTest, ReadAllReadsToTheEndWithinItsLimit) {
    ASSERT_TRUE(Files::WriteAtomic(dataDir / "a.txt", std::string(5000, 'x')));
    EXPECT_EQ(Files::ReadText(dataDir / "a.txt")->size(), 5000u);
    std::string error;
    // One byte below the real size: the file is refused as a whole and not cut to 4999 bytes.
    EXPECT_FALSE(Files::ReadAll(dataDir / "a.txt", 4999, &error));
    EXPECT_NE(error.find("larger than 4999 bytes"), std::string::npos) << error;
    // Files under /sys say 4096 bytes whatever they hold.
    if (fs::exists("/sys/kernel/osrelease")) {
        // The limit of 256 is below the stated 4096 bytes, so the read succeeds only if the bytes
        // that really arrive are counted.
        EXPECT_LT(Files::ReadText("/sys/kernel/osrelease", 256)->size(), 256u);
    }
}

TEST_F(FilesTest, WriteAtomicLeavesNoTemporaryAndReplacesALinkRatherThanItsTarget) {
    const fs::path outside = dataDir / "outside.txt";
    ASSERT_TRUE(Files::WriteAtomic(outside, std::string_view("keep")));
    fs::create_symlink(outside, dataDir / "comics.dat");
    // The new file has to take the link's place. Written through the link, the text would land in
    // outside.txt and replace "keep".
    ASSERT_TRUE(Files::WriteAtomic(dataDir / "comics.dat", std::string_view("new")));
    EXPECT_EQ(*Files::ReadText(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(dataDir / "comics.dat"));
    EXPECT_EQ(*Files::ReadText(dataDir / "comics.dat"), "new");
    std::vector<std::string> names;
    // Hidden names are listed too, so a leftover temporary would show. The order of a directory
    // listing is not defined, hence the sort.
    for (const auto& e : fs::directory_iterator(dataDir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"comics.dat", "outside.txt"}));
}

TEST_F(FilesTest, StaleTemporariesAreRemovedAndNothingElse) {
    const char* stale[] = {".comics.dat.qcmtmp-a1B2c3", "analytics/.queue.jsonl.qcmtmp-ZZZZZZ", "qmccs.dat.tmp123456",
                           "analytics/queue.jsonl.tmp7"};
    // Each name misses the pattern by a little: .qcmtmp-abcdef has no file name before the marker,
    // a.tmp has no digits, and notes.tmp42 has the right form but a name the caller does not
    // claim.
    const char* kept[] = {"comics.dat",    "comic_3.data",          "notes.tmp.txt", ".qcmtmp-abcdef",
                          "qmccs.dat.bad", "analytics/queue.jsonl", "a.tmp",         "notes.tmp42"};
    fs::create_directories(dataDir / "analytics");
    for (const char* n : stale)
        std::ofstream(dataDir / n) << "x";
    for (const char* n : kept)
        std::ofstream(dataDir / n) << "x";
    fs::create_directory(dataDir / "x.tmp1");  // a folder is never a temporary file
    // An earlier version's "<name>.tmp<digits>" goes only for a name the caller knows as its own.
    auto own = [](const fs::path& relative) {
        // Gets the path relative to the data folder with the .tmp ending removed. "x" is claimed
        // on purpose, so that x.tmp1 can be spared only for being a folder.
        return relative == "qmccs.dat" || relative == "analytics/queue.jsonl" || relative == "x";
    };
    // Counts the files removed, here four, including those in the subfolder.
    EXPECT_EQ(Files::RemoveStaleTemporaries(dataDir, own), std::size(stale));
    for (const char* n : stale)
        EXPECT_FALSE(fs::exists(dataDir / n)) << n;
    for (const char* n : kept)
        EXPECT_TRUE(fs::exists(dataDir / n)) << n;
    EXPECT_TRUE(fs::exists(dataDir / "x.tmp1"));
}

TEST_F(FilesTest, SetAsideNeverReplacesWhatHoldsTheName) {
    const fs::path file = dataDir / "qmccs.dat";
    struct Case {
        const char* name;
        void (*before)(const fs::path& bad);
        const char* expected;
    };
    // The link to nowhere is the tricky case: fs::exists follows it and answers false, so a check
    // by that alone would take the name as free.
    const Case cases[] = {
        {"free name", [](const fs::path&) {}, "qmccs.dat.bad"},
        {"older damaged file", [](const fs::path& bad) { std::ofstream(bad) << "older"; }, "qmccs.dat.bad.1"},
        {"folder", [](const fs::path& bad) { fs::create_directory(bad); }, "qmccs.dat.bad.1"},
        {"link to nowhere", [](const fs::path& bad) { fs::create_symlink(bad.string() + "-missing", bad); },
         "qmccs.dat.bad.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, as the file set aside by the previous one would
        // change the next number.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(file) << "damaged";
        fs::path bad = file;
        // += appends to the name itself, whereas / would make .bad an entry below the file.
        bad += ".bad";
        c.before(bad);
        auto kept = Files::SetAside(file);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->filename(), c.expected);
        EXPECT_EQ(*Files::ReadText(*kept), "damaged");
        EXPECT_FALSE(fs::exists(file));
        // True only for the older damaged file: with a free name the kept file is bad itself, and
        // the folder and the dangling link are not regular files.
        if (fs::is_regular_file(bad) && *kept != bad) {
            EXPECT_EQ(*Files::ReadText(bad), "older");
        }
        EXPECT_FALSE(fs::exists(bad.string() + "-missing")) << "nothing is written through a link";
    }
}

}  // namespace
