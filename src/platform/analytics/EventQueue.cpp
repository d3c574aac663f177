#include "platform/analytics/EventQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"

namespace analytics {

EventQueue::EventQueue(std::filesystem::path file, size_t maxEvents) : mFile(std::move(file)), mMaxEvents(maxEvents) {}

size_t EventQueue::Open() {
    mOpened = true;
    mEvents.clear();
    auto text = engine::Files::ReadText(mFile, 256ull << 20);
    if (!text) {
        std::error_code ec;
        if (std::filesystem::exists(mFile, ec)) {
            // Unreadable or absurdly large: keep it for a person to look at and start a new queue.
            engine::Debug::LogWarning("The analytics queue cannot be read; it is kept as " + mFile.filename().string() +
                                      ".bad and a new one is started.");
            engine::Files::SetAside(mFile);
        }
        return 0;
    }
    size_t damaged = 0;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t nl = text->find('\n', pos);
        std::string line = text->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text->size() : nl + 1;
        if (line.empty())
            continue;
        try {
            auto j = nlohmann::ordered_json::parse(line);
            if (!j.is_object() || !j.contains("id") || !j["id"].is_number_unsigned())
                throw std::runtime_error("no id");
            uint64_t id = j["id"].get<uint64_t>();
            mNextId = std::max(mNextId, id + 1);
            mEvents.push_back({id, std::move(line)});
        } catch (const std::exception&) {
            ++damaged;
        }
    }
    if (damaged > 0) {
        engine::Debug::LogWarning("The analytics queue held " + std::to_string(damaged) +
                                  " damaged line(s); they were dropped.");
        Rewrite();
    }
    if (mEvents.size() > mMaxEvents) {
        mEvents.erase(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(mEvents.size() - mMaxEvents));
        Rewrite();
    }
    return damaged;
}

uint64_t EventQueue::Append(nlohmann::ordered_json record) {
    if (!mOpened)
        Open();
    const uint64_t id = mNextId++;
    // The id goes first, so that a person reading the file sees it at once.
    nlohmann::ordered_json stored;
    stored["id"] = id;
    for (auto& [key, value] : record.items()) {
        if (key != "id")
            stored[key] = std::move(value);
    }
    std::string line = stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::error_code ec;
    std::filesystem::create_directories(mFile.parent_path(), ec);
    int fd = ::open(mFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Debug::LogError("Cannot append to " + mFile.string() + ": " + std::strerror(errno));
        return 0;
    }
    std::string out = line + "\n";
    size_t done = 0;
    bool ok = true;
    while (done < out.size()) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok)
        ok = ::fdatasync(fd) == 0;
    ::close(fd);
    if (!ok) {
        engine::Debug::LogError("Cannot append to " + mFile.string() + ": " + std::strerror(errno));
        // The line may be half written: rewrite the file from what is known to be good.
        Rewrite();
        return 0;
    }
    mEvents.push_back({id, std::move(line)});
    if (mEvents.size() > mMaxEvents) {
        const size_t drop = mEvents.size() - mMaxEvents;
        mEvents.erase(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(drop));
        engine::Debug::LogWarning("The analytics queue is full; the " + std::to_string(drop) +
                                  " oldest event(s) were dropped.");
        Rewrite();
    }
    return id;
}

std::vector<QueuedEvent> EventQueue::Peek(size_t max) const {
    size_t n = std::min(max, mEvents.size());
    return std::vector<QueuedEvent>(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(n));
}

void EventQueue::Remove(const std::vector<uint64_t>& ids) {
    if (ids.empty())
        return;
    std::unordered_set<uint64_t> drop(ids.begin(), ids.end());
    size_t before = mEvents.size();
    std::erase_if(mEvents, [&drop](const QueuedEvent& e) { return drop.count(e.id) != 0; });
    if (mEvents.size() != before)
        Rewrite();
}

bool EventQueue::Rewrite() {
    std::string text;
    for (const QueuedEvent& e : mEvents) {
        text += e.json;
        text += '\n';
    }
    return engine::Files::WriteAtomic(mFile, text);
}

}  // namespace analytics
