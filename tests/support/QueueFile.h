#pragma once
// Reads an analytics queue file (one JSON event a line) for checks in tests.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

#include "platform/engine/Files.h"

inline std::vector<nlohmann::json> ReadQueueFile(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    auto text = engine::Files::ReadText(file);
    if (!text)
        return out;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t nl = text->find('\n', pos);
        if (nl == std::string::npos)
            nl = text->size();
        out.push_back(nlohmann::json::parse(text->substr(pos, nl - pos)));
        pos = nl + 1;
    }
    return out;
}
