/*
 * Tests the uploader that carries one request at a time from Submit through a transport function
 * to TakeResult, which gives back the ids along with the response. In stepped mode the transport
 * runs inside Step on the caller's thread; without a mode it runs on a worker thread. Closing the
 * uploader has to stop a transfer that is still running.
 */
#include "platform/analytics/Uploader.h"

#include <gtest/gtest.h>

#include <future>

using analytics::Uploader;
using analytics::UploadRequest;
using analytics::UploadResponse;

namespace {

UploadResponse Status(long status) {
    UploadResponse r;
    r.status = status;
    return r;
}

TEST(UploaderTest, SteppedModeSendsOnlyWhenStepped) {
    int sent = 0;
    Uploader uploader(
        [&sent](const UploadRequest&, const std::atomic<bool>&) {
            ++sent;
            return Status(204);
        },
        Uploader::Mode::Stepped);
    EXPECT_FALSE(uploader.Step());
    ASSERT_TRUE(uploader.Submit(UploadRequest{}, {7, 8}));
    // The refused request must not disturb the waiting one: the result below still carries ids 7
    // and 8.
    EXPECT_FALSE(uploader.Submit(UploadRequest{}, {9})) << "one request at a time";
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(uploader.TakeResult());
    EXPECT_TRUE(uploader.Step());
    auto result = uploader.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ids, (std::vector<uint64_t>{7, 8}));
    EXPECT_EQ(result->response.status, 204);
    EXPECT_FALSE(uploader.Busy());
}

TEST(UploaderTest, TheWorkerThreadSendsAndATransportErrorBecomesTheResult) {
    // No mode is given, so the transport runs on the worker; an exception there has to be caught
    // and turned into a result.
    Uploader uploader([](const UploadRequest& r, const std::atomic<bool>&) -> UploadResponse {
        if (r.body == "throw")
            throw std::runtime_error("connection refused");
        return Status(200);
    });
    for (const char* body : {"fine", "throw"}) {
        UploadRequest request;
        request.body = body;
        ASSERT_TRUE(uploader.Submit(request, {1}));
        // The worker answers in its own time, so TakeResult could come too early without this
        // wait.
        uploader.WaitForResult();
        auto result = uploader.TakeResult();
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->response.status, std::string(body) == "fine" ? 200 : 0);
        EXPECT_EQ(result->response.error, std::string(body) == "fine" ? "" : "connection refused");
    }
}

TEST(UploaderTest, ClosingEndsATransferThatIsStillRunning) {
    std::promise<void> started;
    bool aborted = false;
    {
        Uploader uploader([&](const UploadRequest&, const std::atomic<bool>& abort) {
            started.set_value();
            // Only the abort flag ends this loop; if closing did not raise it, the test would
            // hang.
            while (!abort.load()) {
            }
            aborted = true;
            return Status(0);
        });
        uploader.Submit(UploadRequest{}, {1});
        // Makes sure the transport is running before the block ends, or there might be no transfer
        // to abort.
        started.get_future().wait();
    }
    // A plain bool is enough only because the uploader's destructor waits for the worker to finish
    // before the block is left.
    EXPECT_TRUE(aborted);
}

}  // namespace
