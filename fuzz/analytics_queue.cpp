// Reads arbitrary bytes as an analytics queue file left by an earlier run: damaged lines are dropped, the rest
// can be peeked, removed and appended to, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/EventQueue.h"
#include "platform/engine/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Debug::SetSink([](engine::LogType, const std::string&) {});
        auto d = std::filesystem::temp_directory_path() / ("qcm-fuzz-queue-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const auto file = dir / "queue.jsonl";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    analytics::EventQueue queue(file, analytics::EventQueue::Limits{.maxEvents = 64});
    queue.Open();
    std::vector<uint64_t> ids;
    for (const auto& e : queue.Peek(8))
        ids.push_back(e.id);
    queue.Remove(ids);
    queue.Append(nlohmann::ordered_json{{"event", "fuzz"}});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return 0;
}
