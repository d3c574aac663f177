#pragma once
// The engine log. Messages go to a sink (stderr by default); tests capture them with Debug::Capture.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    using Sink = std::function<void(LogType, const std::string&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Whether plain information lines reach the default stderr sink (warnings and errors always do).
    static void SetVerbose(bool verbose);

    // Collects every message while alive (and still passes errors on to the previous sink when asked).
    class Capture {
    public:
        explicit Capture(bool forward = false);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogEntry>& entries() const { return mEntries; }
        // Whether any message of the type contains the text.
        bool Contains(LogType type, std::string_view text) const;
        bool Contains(std::string_view text) const;
        size_t Count(LogType type) const;
        std::string Text() const;
        void Clear() { mEntries.clear(); }

    private:
        std::vector<LogEntry> mEntries;
        Sink mPrevious;
        bool mForward;
    };

private:
    static void Write(LogType type, std::string_view message);
};

}  // namespace engine
