#include "platform/engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/engine/Debug.h"

namespace engine::Files {

namespace fs = std::filesystem;

bool WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (!dir.empty())
        fs::create_directories(dir, ec);
    static thread_local std::mt19937 rng{std::random_device{}()};
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(rng() % 1000000);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("Cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Debug::LogError("Cannot write " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            fs::remove(tmp, ec);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Debug::LogError("Cannot flush " + path.string() + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Debug::LogError("Cannot replace " + path.string() + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& path, uint64_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size))
        return std::nullopt;
    return data;
}

std::optional<std::string> ReadText(const fs::path& path, uint64_t maxBytes) {
    auto bytes = ReadAll(path, maxBytes);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool SetAside(const fs::path& path) {
    std::error_code ec;
    fs::path bad = path;
    bad += ".bad";
    fs::rename(path, bad, ec);
    if (ec) {
        Debug::LogError("Cannot set aside " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::Files
