/*
 * Routes every log call through Write, which hands the message to the installed sink or, without
 * one, prints it to stderr with a prefix for its type. The sink and the verbose flag are
 * function-local statics shared by the whole program. A Capture swaps in its own sink on
 * construction and puts the previous one back on destruction, so nested captures must end in the
 * reverse order of their creation.
 */
#include "platform/engine/Debug.h"

#include <cstdio>

namespace engine {

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
bool& Verbose() {
    static bool verbose = true;
    return verbose;
}
const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log:
            return "";
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Exception:
            return "exception: ";
    }
    return "";
}
}  // namespace

void Debug::Write(LogType type, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(type, std::string(message));
        return;
    }
    // Only the stderr path honours the verbose flag; an installed sink receives plain lines too.
    if (type == LogType::Log && !Verbose())
        return;
    // A string_view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(const std::exception& e) {
    Write(LogType::Exception, e.what());
}

void Debug::LogException(std::exception_ptr e) {
    // An exception_ptr can only be inspected by rethrowing it; a null one logs nothing.
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Debug::SetVerbose(bool verbose) {
    Verbose() = verbose;
}

Debug::Capture::Capture(bool forward) : mForward(forward) {
    // The lambda keeps `this`, so the capture has to stay at the same address while its sink is
    // installed.
    mPrevious = SetSink([this](LogType type, const std::string& message) {
        mEntries.push_back({type, message});
        // Plain Log messages are stored but not forwarded.
        if (mForward && type != LogType::Log) {
            if (mPrevious) {
                mPrevious(type, message);
            } else {
                std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
            }
        }
    });
}

Debug::Capture::~Capture() {
    SetSink(std::move(mPrevious));
}

bool Debug::Capture::Contains(LogType type, std::string_view text) const {
    for (const auto& e : mEntries) {
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool Debug::Capture::Contains(std::string_view text) const {
    for (const auto& e : mEntries) {
        if (e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

size_t Debug::Capture::Count(LogType type) const {
    size_t n = 0;
    for (const auto& e : mEntries)
        n += e.type == type;
    return n;
}

std::string Debug::Capture::Text() const {
    std::string s;
    for (const auto& e : mEntries) {
        s += Prefix(e.type);
        s += e.message;
        s += '\n';
    }
    return s;
}

}  // namespace engine
