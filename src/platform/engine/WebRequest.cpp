/*
 * Answers a web-style request from the local file system. Sending only queues the read with the
 * World, whose next Step runs it; the url is then turned into a path, the file is read, and the
 * result is stored with its bytes or error text. The operation is completed last, so code that
 * waits on it finds those fields filled in, after a failed lookup as well as after a success.
 */
#include "platform/engine/WebRequest.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/engine/Files.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// "file:///a/b%20c" -> "/a/b c"; a plain path stays as it is; anything else with a scheme gives "".
bool LocalPath(const std::string& uri, std::string& out) {
    const std::string kFile = "file://";
    if (uri.compare(0, kFile.size(), kFile) == 0) {
        std::string rest = uri.substr(kFile.size());
        if (!rest.empty() && rest[0] != '/') {
            // "file://localhost/path": only the local host is ours.
            size_t slash = rest.find('/');
            if (slash == std::string::npos || rest.substr(0, slash) != "localhost")
                return false;
            rest = rest.substr(slash);
        }
        out.clear();
        for (size_t i = 0; i < rest.size(); ++i) {
            // The bounds test and both digit tests come before std::stoi, which would throw on
            // text that is not hex. "%20" becomes character 32, a space; a cut-off "%2" at the end
            // is copied as it stands.
            if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
                out.push_back(static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(rest[i]);
            }
        }
        return true;
    }
    size_t colon = uri.find("://");
    if (colon != std::string::npos)
        return false;
    // Percent signs are not decoded in a plain path, so "a%20b" names a file with those very
    // characters.
    out = uri;
    return true;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri) {
    // The constructor is private, which rules out std::make_shared; the shared_ptr is needed for
    // shared_from_this in SendWebRequest.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(uri)));
}

AsyncOperationPtr WebRequest::SendWebRequest() {
    if (mOperation)
        return mOperation;
    mOperation = std::make_shared<AsyncOperation>();
    // The queued lambda holds this reference, so the request lives until Perform has run even if
    // the caller drops its own.
    std::shared_ptr<WebRequest> self = shared_from_this();
    World::Get().QueueSceneOperation([self] { self->Perform(); });
    return mOperation;
}

void WebRequest::Perform() {
    std::string path;
    if (!LocalPath(mUrl, path)) {
        mResult = Result::ConnectionError;
        mError = "Cannot read '" + mUrl + "': only files of this computer can be read";
    } else {
        std::error_code ec;
        // The error_code overload reports failure as false instead of throwing; a directory ends
        // up here as well.
        if (!std::filesystem::is_regular_file(path, ec)) {
            mResult = Result::ConnectionError;
            mError = "Cannot read '" + path + "': no such file";
        } else if (auto bytes = Files::ReadAll(path)) {
            mData = std::move(*bytes);
            mResult = Result::Success;
        } else {
            mResult = Result::DataProcessingError;
            mError = "Cannot read '" + path + "'";
        }
    }
    mOperation->SetProgress(1.0f);
    mOperation->Complete();
}

}  // namespace engine
