#pragma once
// Sends an upload over HTTPS with libcurl (HTTPS only, redirects refused, bounded time). Runs on the uploader's
// worker thread; `abort` becoming true ends a transfer early.
#include <atomic>

#include "platform/analytics/UploadRequest.h"

namespace analytics {

class CurlTransport {
public:
    static UploadResponse Send(const UploadRequest& request, const std::atomic<bool>& abort);
};

}  // namespace analytics
