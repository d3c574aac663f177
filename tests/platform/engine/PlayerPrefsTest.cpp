/*
 * Checks a key-value settings store through both its answers and the text file behind it. The
 * store is static, so the tests steer it by planting or naming settings.txt in the fixture's
 * dataDir; UseFile makes it forget what it holds and read again. Damaged input is planted before
 * the first Get, because that is when the file is read, repaired and warned about.
 */
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using PlayerPrefsTest = EngineTest;

TEST_F(PlayerPrefsTest, ValuesPersistAtOnceWithAwkwardText) {
    PlayerPrefs::SetInt("HighestId", 7);
    PlayerPrefs::SetFloat("SoundVolume", 0.663f);
    // Tabs part the fields of an entry and newlines end it, so such characters in a key or value
    // have to be escaped on writing and restored on reading.
    PlayerPrefs::SetString("Name\twith tab", "line\nbreak \\ and tab\t");
    // Reading the file again from scratch gives the same values.
    PlayerPrefs::UseFile(dataDir / "settings.txt");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestId", -1), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.663f);
    EXPECT_EQ(PlayerPrefs::GetString("Name\twith tab"), "line\nbreak \\ and tab\t");
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), -1) << "a key of another kind reads as missing";
    PlayerPrefs::DeleteKey("HighestId");
    // Without this second read the check would show only that the key left memory, not that the
    // deletion reached the file.
    PlayerPrefs::UseFile(dataDir / "settings.txt");
    EXPECT_FALSE(PlayerPrefs::HasKey("HighestId"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndReadableKeysAreKept) {
    {
        std::ofstream out(dataDir / "settings.txt");
        out << "i\tGood\t5\n"
            << "garbage line\n"
            << "i\tBroken\tnot-a-number\n"
            << "s\tAlso\tfine\n";
    }
    // The capture has to exist before the first Get, which reads the file and logs the warning.
    Debug::Capture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Good"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Also"), "fine");
    EXPECT_FALSE(PlayerPrefs::HasKey("Broken"));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "damaged"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.txt.bad"));
    // The rewritten file holds only good lines.
    auto text = Files::ReadText(dataDir / "settings.txt");
    ASSERT_TRUE(text);
    // The order is not that of the planted file: "Also" now comes before "Good".
    EXPECT_EQ(*text, "s\tAlso\tfine\ni\tGood\t5\n");
}

// Whatever already holds "settings.txt.bad" (an earlier damaged copy, a link to a file outside) stays as it was:
// the newly damaged file is kept under the next free name.
TEST_F(PlayerPrefsTest, ADamagedFileIsKeptWithoutTouchingWhatHoldsTheKeptName) {
    namespace fs = std::filesystem;
    // Lies beside dataDir, not in it, so clearing dataDir between cases leaves it alone and the
    // test removes it itself at the end.
    const fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside.txt");
    struct Case {
        const char* name;
        void (*plant)(const fs::path& bad, const fs::path& outside);
    };
    const Case cases[] = {
        {"earlier damaged copy", [](const fs::path& bad, const fs::path&) { std::ofstream(bad) << "earlier"; }},
        {"link to a file outside", [](const fs::path& bad, const fs::path& out) { fs::create_symlink(out, bad); }},
        {"link to nowhere",
         [](const fs::path& bad, const fs::path& out) { fs::create_symlink(out.string() + "-missing", bad); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings.txt.bad.1 left by the previous case would push the next kept copy to another
        // name.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(outside) << "outside";
        std::ofstream(dataDir / "settings.txt") << "i\tGood\t5\ngarbage line\n";
        const fs::path bad = dataDir / "settings.txt.bad";
        c.plant(bad, outside);
        // symlink_status looks at the link itself; status would follow it and fail to tell a link
        // from its target.
        const fs::file_status planted = fs::symlink_status(bad);
        PlayerPrefs::UseFile(dataDir / "settings.txt");
        Debug::Capture capture;
        EXPECT_EQ(PlayerPrefs::GetInt("Good"), 5);
        EXPECT_TRUE(capture.Contains(LogType::Warning, "kept as settings.txt.bad.1")) << capture.Text();
        EXPECT_EQ(*Files::ReadText(dataDir / "settings.txt.bad.1"), "i\tGood\t5\ngarbage line\n");
        EXPECT_EQ(*Files::ReadText(dataDir / "settings.txt"), "i\tGood\t5\n");
        EXPECT_EQ(fs::symlink_status(bad).type(), planted.type());
        if (!fs::is_symlink(bad)) {
            EXPECT_EQ(*Files::ReadText(bad), "earlier");
        }
        EXPECT_EQ(*Files::ReadText(outside), "outside");
        EXPECT_FALSE(fs::exists(outside.string() + "-missing")) << "nothing is written through a link";
    }
    fs::remove(outside);
}

TEST_F(PlayerPrefsTest, ANamedPipeInPlaceOfTheFileIsSetAsideWithoutWaiting) {
    // Opening a pipe for reading normally blocks until a writer comes, so a store that opened it
    // blindly would hang here.
    ASSERT_EQ(::mkfifo((dataDir / "settings.txt").c_str(), 0644), 0);
    Debug::Capture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Good", 3), 3);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "named pipe"));
    EXPECT_TRUE(std::filesystem::is_fifo(dataDir / "settings.txt.bad"));
    // With the pipe moved away the name is free again, and saving creates an ordinary file.
    PlayerPrefs::SetInt("Good", 4);
    EXPECT_EQ(*Files::ReadText(dataDir / "settings.txt"), "i\tGood\t4\n");
}

}  // namespace
