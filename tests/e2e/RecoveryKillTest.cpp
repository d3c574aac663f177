// The app killed (SIGKILL, as by a crash or a power cut) at random moments while a comic is edited, fifty times in
// a row on one data folder: each next start offers the comic back with every change made more than two seconds
// of game time before the kill, and every file in the data folder still reads, with the app's readers and with
// comic-tool dump.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AppRun.h"
#include "comic/ComicFile.h"
#include "comic/ComicListFile.h"
#include "core/UnlockStateFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 50;
constexpr int kChangesPerRun = 6;  // 50 runs stay within the 300 stickers a panel keeps
constexpr double kKeptWithin = 2.0;

// The app running headless in a folder of its own, its output read line by line as it comes.
class Child {
public:
    Child(const fs::path& dir, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        int out[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        mPid = ::fork();
        if (mPid == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            if (::chdir(dir.c_str()) != 0)
                ::_exit(127);
            const std::string binary = std::string(QCM_BINARY_DIR) + "/comic-maker";
            ::execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", "data", "--script", "script.txt",
                    "--camera", "synthetic", "--size", "640x480", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        mOut = out[0];
    }
    ~Child() {
        Kill();
        ::close(mOut);
    }

    // Reads what comes until a line contains `text` (true) or the deadline passes or the app ends (false).
    bool ReadUntil(const std::string& text, Clock::time_point deadline) {
        while (true) {
            for (size_t i = mLooked; i < mLines.size(); ++i) {
                if (mLines[i].find(text) != std::string::npos) {
                    mLooked = i + 1;
                    return true;
                }
            }
            mLooked = mLines.size();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !ReadSome(int(left)))
                return false;
        }
    }
    // Reads what comes until the deadline.
    void ReadFor(Clock::duration wait) {
        const auto deadline = Clock::now() + wait;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !ReadSome(int(left)))
                return;
        }
    }
    void Kill() {
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGKILL);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
        // What it wrote before it died.
        while (ReadSome(0)) {
        }
    }
    const std::vector<std::string>& lines() const { return mLines; }

private:
    bool ReadSome(int timeoutMs) {
        pollfd p{mOut, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(mOut, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        mPartial.append(buffer, size_t(n));
        for (size_t end; (end = mPartial.find('\n')) != std::string::npos;) {
            mLines.push_back(mPartial.substr(0, end));
            mPartial.erase(0, end + 1);
        }
        return true;
    }

    pid_t mPid = -1;
    int mOut = -1;
    std::string mPartial;
    std::vector<std::string> mLines;
    size_t mLooked = 0;
};

// The game times of the notes "note: <text> at <t> s" in the output.
std::vector<double> NoteTimes(const std::vector<std::string>& lines, const std::string& text) {
    static const std::regex kNote(R"(^note: (.*) at ([0-9.]+) s$)");
    std::vector<double> times;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, kNote) && (text.empty() || m[1].str() == text))
            times.push_back(std::stod(m[2].str()));
    }
    return times;
}

std::string EditingScript(bool offered) {
    std::ostringstream s;
    s << "wait screen Screen_MainMenu 30\n";
    if (offered) {
        s << "wait screen Popup_RecoverComic 10\nnote offered\ntap **/BTN_Yes\nwait screen Screen_EditComic\n"
             "tap **/BTN_Panel01\n";
    } else {
        s << "note offered\ntap **/BTN_CreateComic\nwait screen Screen_EditComic\ntap **/BTN_Panel01\n"
             "wait screen Popup_TakePicture\nwait 1s\ntap **/BTN_Camera\n";
    }
    s << "wait screen Popup_EditPanel\nnote editor\ntap **/BTN_Sticker\nwait 0.3s\n";
    for (int i = 0; i < kChangesPerRun; ++i)
        s << "tap **/TOGGLE_Sticker" << (i % 5 + 1) << "\nnote change\nwait 0.4s\nnote tick\n";
    // The editor stays open, its last changes waiting to be kept, until the kill.
    for (int i = 0; i < 30; ++i)
        s << "wait 0.25s\nnote tick\n";
    s << "wait 600s\n";
    return s.str();
}

// Every file of the data folder, read by the app's own reader for its kind; the comic files, the comic list and the
// unlock-state file also by comic-tool dump. Temporary files a write left behind are the next start's to remove.
void ExpectNothingDamaged(const fs::path& data) {
    const std::string markers = std::string(QCM_CONTENT_DIR) + "/markers/";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path& file = entry.path();
        const std::string name = file.filename().string();
        const std::string relative = file.lexically_relative(data).generic_string();
        SCOPED_TRACE(relative);
        if (engine::Files::IsTemporaryName(name) || name == "comic-maker.lock")
            continue;
        bool dump = false;
        try {
            if (name == "comics.dat" || name.ends_with(".entry")) {
                ComicListFile::Read(file);
                dump = true;
            } else if (name.ends_with(".data")) {
                ComicFile::Read(file);
                dump = true;
            } else if (name == "qmccs.dat") {
                UnlockStateFile::Read(file);
                dump = true;
            } else if (name == "settings.txt") {
                // Read from a copy: the store sets a damaged file aside.
                const fs::path copy = data.parent_path() / "settings-copy.txt";
                fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
                engine::Debug::Capture log;
                engine::PlayerPrefs::UseFile(copy);
                engine::PlayerPrefs::HasKey("HighestId");
                EXPECT_FALSE(log.Contains(engine::LogType::Warning, "damaged"));
            } else if (name == "queue.jsonl") {
                std::istringstream lines(ReadFile(file));
                for (std::string line; std::getline(lines, line);) {
                    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
                }
            } else if (name == "installation_id") {
                EXPECT_TRUE(std::regex_match(ReadFile(file), std::regex("[0-9a-f-]{36}\n?"))) << ReadFile(file);
            } else if (relative.starts_with("markers/")) {
                EXPECT_EQ(ReadFile(file), ReadFile(markers + name));
            } else if (!name.ends_with(".json")) {
                ADD_FAILURE() << "a file the test does not know";
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot be read: " << e.what();
        }
        if (dump) {
            EXPECT_FALSE(DumpFile(file).empty()) << "comic-tool dump cannot read it";
        }
    }
}

TEST_F(AppRun, KilledFiftyTimesWhileEditingTheComicIsOfferedBackWithAllButItsLastMoments) {
    const fs::path data = dir / "data", recovery = data / "recovery.data";
    fs::create_directories(data);
    // No first-time hints: every run goes straight to its comic.
    std::ofstream(data / "settings.txt") << "i\tFirstOpened\t1\ni\tHasEditedComic\t1\ni\tHasEditedPanel\t1\n"
                                            "i\tHasScrolled\t1\n";
    std::mt19937 random(2903);
    int offers = 0, killedWhileEditing = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        size_t before = 0;
        const bool offered = fs::exists(recovery);
        if (offered)
            before = ComicFile::Read(recovery)->panelList.at(0)->stickerList.size();
        Child app(dir, EditingScript(offered));
        // Each start offers the comic back (or makes one) within its first moments.
        ASSERT_TRUE(app.ReadUntil("note: offered", Clock::now() + std::chrono::seconds(60)))
            << "the comic was not offered back";
        offers += offered;
        if (random() % 5 == 0) {
            // Killed before the comic is open again: what was kept stays for the next start.
            app.ReadFor(std::chrono::milliseconds(random() % 300));
        } else {
            ASSERT_TRUE(app.ReadUntil("note: editor", Clock::now() + std::chrono::seconds(60)));
            const int ticks = int(random() % (kChangesPerRun + 10));
            for (int t = 0; t < ticks; ++t)
                app.ReadUntil("note: tick", Clock::now() + std::chrono::seconds(20));
            app.ReadFor(std::chrono::milliseconds(random() % 150));
            ++killedWhileEditing;
        }
        app.Kill();
        CheckErrors(
            [&] {
                std::string all;
                for (const std::string& line : app.lines())
                    all += line + "\n";
                return all;
            }(),
            {});

        // Every change made two seconds before the last moment seen is kept; nothing that was not made is.
        const std::vector<double> notes = NoteTimes(app.lines(), "");
        const std::vector<double> changes = NoteTimes(app.lines(), "change");
        const std::vector<double> editor = NoteTimes(app.lines(), "editor");
        const double seen = notes.empty() ? 0 : notes.back();
        size_t owed = 0;
        for (double t : changes)
            owed += t + kKeptWithin <= seen ? 1 : 0;
        const bool photoOwed = !offered && !editor.empty() && editor.front() + kKeptWithin <= seen;
        if (!fs::exists(recovery)) {
            EXPECT_FALSE(photoOwed) << "the photo taken " << seen - editor.front() << " s before was not kept";
            EXPECT_EQ(owed, 0u);
        } else {
            const size_t kept = ComicFile::Read(recovery)->panelList.at(0)->stickerList.size();
            EXPECT_GE(kept, before + owed) << "changes lost, the last moment seen at " << seen << " s";
            // The run as it went, for whoever looks into a loss.
            if (kept < before + owed) {
                for (const std::string& line : app.lines())
                    std::printf("  | %s\n", line.c_str());
            }
            EXPECT_LE(kept, before + changes.size() + 1) << "more than was made";
        }
        ExpectNothingDamaged(data);
    }
    EXPECT_GT(offers, kRuns / 2);
    EXPECT_GT(killedWhileEditing, kRuns / 2);
}

}  // namespace
