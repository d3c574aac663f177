/*
 * Exercises the queue that keeps events as lines of JSON in a file, each with an id that Append
 * gives out and Remove takes back. Many tests write through one EventQueue and read through a
 * second one on the same path, so they check what is on disk and not what is in memory. Open
 * returns the number of lines it set aside, while events dropped for lack of room show up only in
 * the log and the size. The remaining tests put damaged lines, a pipe or a folder where the file
 * should be and check that nothing blocks and what is kept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/analytics/EventQueue.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "support/EngineTest.h"

using analytics::EventQueue;

namespace {

class EventQueueTest : public EngineTest {
protected:
    std::filesystem::path file() const { return dataDir / "analytics" / "queue.jsonl"; }
    // A small event without an id; the queue adds that, so Ev(20) is stored as {"id":20,"n":20}
    // when it is the twentieth.
    static nlohmann::ordered_json Ev(int n) { return nlohmann::ordered_json{{"n", n}}; }
};

TEST_F(EventQueueTest, AppendsSurviveAReopenInOrder) {
    {
        // The block ends this queue's life before the next one opens the file, so the second has
        // only the disk to go by.
        EventQueue q(file());
        q.Open();
        EXPECT_EQ(q.Append(Ev(1)), 1u);
        EXPECT_EQ(q.Append(Ev(2)), 2u);
        EXPECT_EQ(q.Append(Ev(3)), 3u);
    }
    EventQueue again(file());
    // Zero lines set aside, not zero events: the three events are counted by size().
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
    // The queue stays open while the second one reads, so the removal must have reached the file
    // by the time Remove returns.
    q.Remove({1, 3});
    EventQueue again(file());
    again.Open();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.Peek(5)[0].id, 2u);
}

TEST_F(EventQueueTest, DamagedAndOversizedLinesAreSetAsideAndTheRestKept) {
    std::filesystem::create_directories(file().parent_path());
    const std::string giant = "{\"id\":4,\"n\":\"" + std::string(300, 'g') + "\"}";
    // Five lines: 1 and 3 are good, 2 is cut off, 4 is over the 100-byte limit, and the last is
    // garbage without a newline. That makes three set aside and two kept.
    engine::Files::WriteAtomic(file(),
                               "{\"id\":1,\"n\":1}\n{\"id\":2,\"n\n" + giant + "\n{\"id\":3,\"n\":3}\n\x01garbage");
    engine::Debug::Capture log;
    EventQueue q(file(), EventQueue::Limits{.maxEventBytes = 100});
    EXPECT_EQ(q.Open(), 3u);
    EXPECT_EQ(q.size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "3 damaged or oversized line(s)"));
    // The unreadable lines are kept for a person to look at, a giant one by its first bytes only.
    EXPECT_EQ(*engine::Files::ReadText(q.badFile()), "{\"id\":2,\"n\n" + giant.substr(0, 100) + "\n\x01garbage\n");
    // Opened without the small limit and still nothing to set aside, so the first Open has taken
    // the bad lines out of the file.
    EventQueue again(file());
    EXPECT_EQ(again.Open(), 0u);
    EXPECT_EQ(again.size(), 2u);
    // The giant line carried id 4 but was not kept, so the highest id left is 3 and 4 is given
    // out.
    EXPECT_EQ(again.Append(Ev(5)), 4u) << "ids go on after the highest one kept";
}

TEST_F(EventQueueTest, AQueueOverItsSizeKeepsTheNewestEvents) {
    {
        EventQueue q(file());
        // Append works without a call to Open before it.
        for (int i = 1; i <= 20; ++i)
            q.Append(Ev(i));
    }
    engine::Debug::Capture log;
    // The newest lines are 17 bytes with their newline ({"id":20,"n":20}): 100 bytes hold five.
    EventQueue q(file(), EventQueue::Limits{.maxFileBytes = 100});
    EXPECT_EQ(q.Open(), 0u);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q.Peek(1)[0].id, 16u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the 15 oldest event(s) were dropped"));
    EXPECT_LE(std::filesystem::file_size(file()), 100u);
    // Appending past the limit drops the oldest again.
    q.Append(Ev(21));
    EXPECT_EQ(q.Peek(1)[0].id, 17u);
    EXPECT_LE(std::filesystem::file_size(file()), 100u);
}

TEST_F(EventQueueTest, AnEventOverTheSizeLimitIsRefused) {
    EventQueue q(file(), EventQueue::Limits{.maxEventBytes = 64});
    engine::Debug::Capture log;
    // Zero means refused. A refused event uses up no id, which is why the next one gets 1.
    EXPECT_EQ(q.Append(nlohmann::ordered_json{{"text", std::string(100, 'x')}}), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "over the 64-byte limit"));
    EXPECT_EQ(q.Append(Ev(1)), 1u);
    EXPECT_EQ(q.size(), 1u);
}

TEST_F(EventQueueTest, ANamedPipeInPlaceOfTheQueueIsSetAsideWithoutWaiting) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "named pipe"));
    // The pipe itself was moved under the other name, which frees the path for a regular queue
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(q.badFile()));
    EXPECT_EQ(q.Append(Ev(1)), 1u);
}

TEST_F(EventQueueTest, AFullQueueDropsTheOldest) {
    engine::Debug::Capture log;
    EventQueue q(file(), EventQueue::Limits{.maxEvents = 3});
    q.Open();
    // With room for three, the fourth event pushes out id 1 and the fifth id 2.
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
    // With the folder moved away, a new file can take its place, and the second queue reads the
    // event back from it.
    EXPECT_NE(q.Append(Ev(1)), 0u);
    EventQueue again(file());
    again.Open();
    EXPECT_EQ(again.size(), 1u);
}

TEST_F(EventQueueTest, AQueueThatCannotBeSetAsideIsLeftAlone) {
    // A folder in place of the queue, and every set-aside name taken.
    std::filesystem::create_directories(file() / "inside");
    // Takes queue.jsonl.bad and queue.jsonl.bad.1 to .99, so there is no name left to move the
    // folder to.
    for (int i = 0; i < 100; ++i) {
        std::filesystem::create_directories(
            dataDir / "analytics" / (i == 0 ? std::string("queue.jsonl.bad") : "queue.jsonl.bad." + std::to_string(i)));
    }
    engine::Debug::Capture log;
    EventQueue q(file());
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "nor set aside"));
    // Append refuses quietly: Open has already warned, so no further error is logged for the
    // event.
    EXPECT_EQ(q.Append(Ev(1)), 0u);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "cannot be queued"));
    EXPECT_TRUE(std::filesystem::exists(file() / "inside"));
}

TEST_F(EventQueueTest, AMissingFolderIsCreated) {
    EventQueue q(dataDir / "deep" / "er" / "queue.jsonl");
    EXPECT_EQ(q.Open(), 0u);
    EXPECT_NE(q.Append(Ev(1)), 0u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "deep" / "er" / "queue.jsonl"));
}

}  // namespace
