/*
 * Exercises WebRequest against files in the test's data folder. Sending only starts a request: the
 * tests call Frame() to let it finish, and read the result, error and data after that. Both plain
 * paths and file URIs are tried, and failures are expected as a result value. The last test waits
 * from a coroutine instead of checking by hand.
 */
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WebRequest.h"
#include "support/EngineTest.h"

namespace {

using engine::WebRequest;

class Runner : public engine::Behaviour {};

class WebRequestTest : public EngineTest {};

TEST_F(WebRequestTest, AFileIsReadInTheNextFrame) {
    // The explicit length counts two control bytes and five letters, 7 in all, so index 2 is 'h'.
    engine::Files::WriteAtomic(dataDir / "a b.bin", std::string("\x01\x02hello", 7));
    auto request = WebRequest::Get((dataDir / "a b.bin").string());
    auto op = request->SendWebRequest();
    EXPECT_EQ(request->SendWebRequest(), op);
    EXPECT_FALSE(request->isDone());
    Frame();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_TRUE(request->error().empty());
    EXPECT_EQ(request->data().size(), 7u);
    EXPECT_EQ(request->data()[2], 'h');
}

TEST_F(WebRequestTest, FileUrisAreUnderstood) {
    engine::Files::WriteAtomic(dataDir / "a b.txt", std::string("x"));
    auto request = WebRequest::Get("file://" + (dataDir / "a%20b.txt").string());
    request->SendWebRequest();
    Frame();
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->data().size(), 1u);
}

TEST_F(WebRequestTest, FailuresAreReportedNotThrown) {
    auto missing = WebRequest::Get((dataDir / "nothing.dat").string());
    // Names under .invalid are reserved and never resolve, so this failure does not depend on a
    // real server.
    auto remote = WebRequest::Get("https://example.invalid/file.dat");
    missing->SendWebRequest();
    remote->SendWebRequest();
    Frame();
    EXPECT_EQ(missing->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(missing->error().find("nothing.dat"), std::string::npos);
    EXPECT_TRUE(missing->data().empty());
    EXPECT_EQ(remote->result(), WebRequest::Result::ConnectionError);
}

// The task holds its own share of the request across the wait, but doneFrame is a reference and
// must outlive the task. It is set to 1 as a flag, not to a frame number.
engine::Task<> Await(std::shared_ptr<WebRequest> request, int& doneFrame) {
    co_await *request->SendWebRequest();
    doneFrame = 1;
}

TEST_F(WebRequestTest, AFrameTaskCanWaitForIt) {
    engine::Files::WriteAtomic(dataDir / "f", std::string("y"));
    int done = 0;
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartCoroutine(Await(WebRequest::Get((dataDir / "f").string()), done));
    EXPECT_EQ(done, 0);
    Frame(2);
    EXPECT_EQ(done, 1);
}

}  // namespace
