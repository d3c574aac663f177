/*
 * Checks the on-disk event queue by looking at both the object and the file it leaves behind. Many
 * tests open a second EventQueue on the same path to prove that a change reached the disk. Others
 * plant something wrong there first, such as damaged lines, a pipe, a folder or a symbolic link,
 * and follow what Open sets aside and whether Append still works. Append returns the new event's
 * id, or 0 if it was not queued. Small limits make the size rules show after a few events.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/analytics/DeviceInfo.h"
#include "platform/analytics/EventQueue.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "support/EngineTest.h"

using analytics::EventQueue;

namespace {

class EventQueueTest : public EngineTest {
protected:
    std::filesystem::path file() const { return dataDir / "analytics" / "queue.jsonl"; }
    // The queue stores an event with its id in front, so Ev(20) with id 20 becomes
    // {"id":20,"n":20}. Byte counts in the tests below rely on that form.
    static nlohmann::ordered_json Ev(int n) { return nlohmann::ordered_json{{"n", n}}; }
};

TEST_F(EventQueueTest, AppendsSurviveAReopenInOrder) {
    {
        EventQueue q(file());
        q.Open();
        EXPECT_EQ(q.Append(Ev(1)), 1u);
        EXPECT_EQ(q.Append(Ev(2)), 2u);
        EXPECT_EQ(q.Append(Ev(3)), 3u);
    }
    EventQueue again(file());
    // Open returns the number of lines it set aside as damaged or oversized, not the number of
    // events it loaded.
    EXPECT_EQ(again.Open(), 0u);
    ASSERT_EQ(again.size(), 3u);
    auto first = again.Peek(2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, 1u);
    EXPECT_EQ(nlohmann::json::parse(first[1].json)["n"], 2);
    // Ids go on after the highest one stored.
    EXPECT_EQ(again.Append(Ev(4)), 4u);
}

TEST_F(EventQueueTest, RemovedEventsAreGoneFromTheFile) {
    EventQueue q(file());
    q.Open();
    q.Append(Ev(1));
    q.Append(Ev(2));
    q.Append(Ev(3));
    q.Remove({1, 3});
    // The first queue is still alive here, so the removal must already be in the file and can't
    // wait for a destructor.
    EventQueue again(file());
    again.Open();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.Peek(5)[0].id, 2u);
}

TEST_F(EventQueueTest, DamagedAndOversizedLinesAreSetAsideAndTheRestKept) {
    std::filesystem::create_directories(file().parent_path());
    const std::string giant = "{\"id\":4,\"n\":\"" + std::string(300, 'g') + "\"}";
    // Five lines, of which ids 1 and 3 are good. The other three are a line cut off in the middle,
    // one over the 100-byte limit, and garbage without a final newline.
    engine::Files::WriteAtomic(file(),
                               "{\"id\":1,\"n\":1}\n{\"id\":2,\"n\n" + giant + "\n{\"id\":3,\"n\":3}\n\x01garbage");
    engine::Debug::Capture log;
    EventQueue q(file(), EventQueue::Limits{.maxEventBytes = 100});
    EXPECT_EQ(q.Open(), 3u);
    EXPECT_EQ(q.size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "3 damaged or oversized line(s)"));
    // The unreadable lines are kept for a person to look at, a giant one by its first bytes only.
    EXPECT_EQ(*engine::Files::ReadText(q.badFile()), "{\"id\":2,\"n\n" + giant.substr(0, 100) + "\n\x01garbage\n");
    // A second Open finds nothing damaged, which shows that the first one rewrote the file without
    // the bad lines.
    EventQueue again(file());
    EXPECT_EQ(again.Open(), 0u);
    EXPECT_EQ(again.size(), 2u);
    // The giant line's id 4 was never taken in, so the highest id is 3 and 4 is free to use.
    EXPECT_EQ(again.Append(Ev(5)), 4u) << "ids go on after the highest one kept";
}

TEST_F(EventQueueTest, AQueueOverItsSizeKeepsTheNewestEvents) {
    {
        EventQueue q(file());
        for (int i = 1; i <= 20; ++i)
            q.Append(Ev(i));
    }
    engine::Debug::Capture log;
    // The newest lines are 17 bytes with their newline ({"id":20,"n":20}): 100 bytes hold five.
    EventQueue q(file(), EventQueue::Limits{.maxFileBytes = 100});
    EXPECT_EQ(q.Open(), 0u);
    // Five lines take 85 bytes and a sixth would make 102, so ids 16 to 20 stay. The 15 dropped
    // events are sound, and so don't count in Open's result.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q.Peek(1)[0].id, 16u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the 15 oldest event(s) were dropped"));
    EXPECT_LE(std::filesystem::file_size(file()), 100u);
    // Appending past the limit drops the oldest again.
    q.Append(Ev(21));
    // Event 21 would bring the file to 102 bytes, so 16 has to go and 17 becomes the oldest.
    EXPECT_EQ(q.Peek(1)[0].id, 17u);
    EXPECT_LE(std::filesystem::file_size(file()), 100u);
}

// A full queue drops its oldest events a batch at a time, so new events are appended to the file in between
// rather than every one of them rewriting it (a rewrite gives the file a new inode).
TEST_F(EventQueueTest, AFullQueueIsRewrittenOncePerBatchAndAppendedToInBetween) {
    auto inode = [&] {
        struct stat st {};
        ::stat(file().c_str(), &st);
        return st.st_ino;
    };
    engine::Debug::Capture log;
    // With a limit of 80, a batch is 10 events. The 80 appends after the queue is full therefore
    // need about one rewrite in ten, eight at most.
    EventQueue q(file(), EventQueue::Limits{.maxEvents = 80});
    q.Open();
    for (int i = 1; i <= 80; ++i)
        q.Append(Ev(i));
    size_t rewrites = 0;
    for (int i = 81; i <= 160; ++i) {
        const ino_t before = inode();
        q.Append(Ev(i));
        // The comparison adds 1 when the file was replaced and 0 when the event was only appended
        // to it.
        rewrites += inode() != before;
        ASSERT_LE(q.size(), 80u);
    }
    EXPECT_LE(rewrites, 8u) << "a batch is an eighth of the limit: 10 events";
    EXPECT_GE(rewrites, 7u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), rewrites) << "one line per batch";
    EXPECT_EQ(q.Peek(100).back().id, 160u);
    EventQueue again(file());
    again.Open();
    // Most of the last events were appended after a rewrite, so this checks that file and memory
    // agree once both ways of writing have been mixed.
    EXPECT_EQ(again.size(), q.size());
    EXPECT_EQ(again.Peek(1)[0].id, q.Peek(1)[0].id);
}

// The ".bad" file gathers damaged lines over many runs; it stops growing at its cap.
TEST_F(EventQueueTest, SetAsideLinesStopAtTheirCap) {
    const EventQueue::Limits limits{.maxBadFileBytes = 100};
    engine::Debug::Capture log;
    // Each run sets aside two lines of 31 bytes with their newlines. The first run brings the file
    // to 62 bytes and the second to 93; another line would make 124, so it is left out whole and
    // the size stays at 93.
    for (int run = 0; run < 5; ++run) {
        std::filesystem::create_directories(file().parent_path());
        engine::Files::WriteAtomic(file(), "{\"id\":1}\n" + std::string(30, 'x') + "\n" + std::string(30, 'y') + "\n");
        EventQueue q(file(), limits);
        // Damaged lines are counted and removed from the queue even when there is no more room to
        // keep them.
        EXPECT_EQ(q.Open(), 2u);
        EXPECT_EQ(q.size(), 1u);
    }
    const auto bad = engine::Files::ReadText(dataDir / "analytics" / "queue.jsonl.bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->size(), 93u) << "three whole lines of 31 bytes fit in 100";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "keeps at most 100 bytes")) << log.Text();
}

TEST_F(EventQueueTest, AnEventOverTheSizeLimitIsRefused) {
    EventQueue q(file(), EventQueue::Limits{.maxEventBytes = 64});
    engine::Debug::Capture log;
    EXPECT_EQ(q.Append(nlohmann::ordered_json{{"text", std::string(100, 'x')}}), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "over the 64-byte limit"));
    // The refused event used up no id, so the next one still gets 1.
    EXPECT_EQ(q.Append(Ev(1)), 1u);
    EXPECT_EQ(q.size(), 1u);
}

// Opening a pipe for reading normally blocks until something writes to it, so the queue has to
// notice the file type first. A failure here may show as a test that hangs.
TEST_F(EventQueueTest, ANamedPipeInPlaceOfTheQueueIsSetAsideWithoutWaiting) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "named pipe"));
    EXPECT_TRUE(std::filesystem::is_fifo(q.badFile()));
    EXPECT_EQ(q.Append(Ev(1)), 1u);
}

// An eighth of 3 is less than one event, yet each append past the limit still has to drop one.
// Events 1 and 2 go, and 3 to 5 stay.
TEST_F(EventQueueTest, AFullQueueDropsTheOldest) {
    engine::Debug::Capture log;
    EventQueue q(file(), EventQueue::Limits{.maxEvents = 3});
    q.Open();
    for (int i = 1; i <= 5; ++i)
        q.Append(Ev(i));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q.Peek(1)[0].id, 3u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "full"));
}

TEST_F(EventQueueTest, AnUnreadableQueueIsSetAsideAndANewOneStarted) {
    std::filesystem::create_directories(file());  // a folder where the file should be
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "analytics" / "queue.jsonl.bad"));
    EXPECT_NE(q.Append(Ev(1)), 0u);
    EventQueue again(file());
    again.Open();
    EXPECT_EQ(again.size(), 1u);
}

TEST_F(EventQueueTest, AQueueThatCannotBeSetAsideIsLeftAlone) {
    // A folder in place of the queue, and every set-aside name taken.
    std::filesystem::create_directories(file() / "inside");
    // Takes "queue.jsonl.bad" and the numbered names from ".bad.1" to ".bad.99", so no name is
    // left to move the folder to.
    for (int i = 0; i < 100; ++i) {
        std::filesystem::create_directories(
            dataDir / "analytics" / (i == 0 ? std::string("queue.jsonl.bad") : "queue.jsonl.bad." + std::to_string(i)));
    }
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "nor set aside"));
    // With no usable file the event is turned down with 0, and without an error being logged for
    // it.
    EXPECT_EQ(q.Append(Ev(1)), 0u);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "cannot be queued"));
    EXPECT_TRUE(std::filesystem::exists(file() / "inside"));
}

// Links planted in the data folder lead nowhere: what they point at stays as it was, byte for byte.
class EventQueueLinkTest : public EventQueueTest {
protected:
    void SetUp() override {
        EventQueueTest::SetUp();
        // The folder lies beside the data folder, not in it, and takes its name from it, so that
        // tests with different data folders don't share one.
        outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
        std::filesystem::create_directories(outside);
        engine::Files::WriteAtomic(outside / "queue.jsonl", kOutside);
    }
    void TearDown() override {
        // Being outside the data folder, it needs its own removal.
        std::filesystem::remove_all(outside);
        EventQueueTest::TearDown();
    }
    // Directory order is unspecified, but the callers expect a single name, so no sorting is
    // needed.
    std::vector<std::string> OutsideNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(outside))
            names.push_back(e.path().filename().string());
        return names;
    }
    // A well-formed queue line on purpose: if it were read through a link, the queue would hold
    // one event and the next id would be 8.
    static constexpr std::string_view kOutside = "{\"id\":7,\"secret\":\"not the app's\"}\n";
    std::filesystem::path outside;
};

TEST_F(EventQueueLinkTest, ALinkedFolderIsRefusedAndNothingIsWrittenThere) {
    std::filesystem::create_directory_symlink(outside, dataDir / "analytics");
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_EQ(q.size(), 0u) << "the queue behind the link is not read";
    EXPECT_EQ(q.Append(Ev(1)), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is a link")) << log.Text();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << "refused once, not with every event";
    // The installation id uses the same folder and must refuse the link too, returning an empty
    // string and leaving no file behind it.
    EXPECT_EQ(analytics::DeviceInfo::InstallationId(dataDir / "analytics"), "");
    EXPECT_EQ(OutsideNames(), std::vector<std::string>{"queue.jsonl"});
    EXPECT_EQ(*engine::Files::ReadText(outside / "queue.jsonl"), kOutside);
}

TEST_F(EventQueueLinkTest, ALinkedQueueIsNotReadButKeptAsideAndANewOneStarted) {
    std::filesystem::create_directories(file().parent_path());
    std::filesystem::create_symlink(outside / "queue.jsonl", file());
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_EQ(q.size(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is a link")) << log.Text();
    EXPECT_TRUE(std::filesystem::is_symlink(q.badFile())) << "the link itself is kept aside";
    // Id 1 confirms that the linked file's id 7 was not read, and the next check that a real file
    // has taken the link's place.
    EXPECT_EQ(q.Append(Ev(1)), 1u);
    EXPECT_FALSE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(OutsideNames(), std::vector<std::string>{"queue.jsonl"});
    EXPECT_EQ(*engine::Files::ReadText(outside / "queue.jsonl"), kOutside);
}

TEST_F(EventQueueTest, AMissingFolderIsCreated) {
    // Two levels are missing, so creating just the last folder would not be enough.
    EventQueue q(dataDir / "deep" / "er" / "queue.jsonl");
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_NE(q.Append(Ev(1)), 0u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "deep" / "er" / "queue.jsonl"));
}

}  // namespace
