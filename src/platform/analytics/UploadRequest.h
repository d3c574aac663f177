#pragma once
// One HTTPS POST of a batch of analytics events, and what the collector answered.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace analytics {

struct UploadRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct UploadResponse {
    long status = 0;    // HTTP status; 0 when no answer arrived
    std::string error;  // transport error text, empty when an answer arrived
};

}  // namespace analytics
