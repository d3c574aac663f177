#pragma once
// File helpers shared by everything that reads or writes the data folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so that a
// crash leaves either the old file or the new one, never half of one. Returns false (and logs why) on failure.
bool WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool WriteAtomic(const std::filesystem::path& path, std::string_view text);

// The whole file, or nothing when it cannot be read. `maxBytes` guards against absurd files.
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path, uint64_t maxBytes = 1ull << 31);
std::optional<std::string> ReadText(const std::filesystem::path& path, uint64_t maxBytes = 1ull << 31);

// Moves a damaged file out of the way as "<name>.bad" (replacing an older one) so it can be looked at later.
bool SetAside(const std::filesystem::path& path);

}  // namespace engine::Files
