#pragma once
// Reads a file of the app's own package (or any local file) the way a web request would, finishing in a later
// frame: `Get(path)` or `Get("file:///...")`, then `co_await *request->SendWebRequest()`. The engine has no
// network access; other schemes end with a connection error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static std::shared_ptr<WebRequest> Get(std::string uri);

    // Starts the read; it is carried out at the start of the next frame. Calling it again returns the same
    // operation.
    AsyncOperationPtr SendWebRequest();

    const std::string& url() const { return mUrl; }
    bool isDone() const { return mOperation && mOperation->isDone(); }
    Result result() const { return mResult; }
    // Empty on success; otherwise what went wrong, naming the path.
    const std::string& error() const { return mError; }
    // The bytes read (empty until done, and on failure).
    const std::vector<uint8_t>& data() const { return mData; }

private:
    explicit WebRequest(std::string uri) : mUrl(std::move(uri)) {}
    void Perform();

    std::string mUrl;
    AsyncOperationPtr mOperation;
    Result mResult = Result::InProgress;
    std::string mError;
    std::vector<uint8_t> mData;
};

}  // namespace engine
