#pragma once
// The rules for every file comic-tool writes: its folder must exist already (the tool never makes folders
// unasked), and what already has its name may only be a regular file, which is replaced; a folder, link, device
// or pipe of that name is left alone and the command fails.
#include <filesystem>
#include <string_view>

namespace OutputFile {

// Throws std::runtime_error naming the file and the reason when `path` cannot be written under these rules, and
// UsageError when it does not end in `extension` (when one is given).
void Check(const std::filesystem::path& path, std::string_view extension = {});

// Whether `path` lies inside `folder` (both made absolute, links of the folders resolved).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace OutputFile
