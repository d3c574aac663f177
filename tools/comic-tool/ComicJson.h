#pragma once
// The JSON form of the app's three files, for `comic-tool dump` and `pack`: objects with exactly the field
// names of the records, enumerations as integers, byte arrays as base64 strings, absent references as null; a
// comic is an object, the comic list and the unlock-state file are arrays of records.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "comic/ComicData.h"
#include "comic/ComicFileList.h"
#include "core/SaveData.h"
#include "platform/serialization/Graph.h"

class ComicJson {
public:
    using Json = nlohmann::ordered_json;

    enum class Kind { Comic, ComicList, UnlockState };

    // Which of the three files a read graph holds; throws std::runtime_error for anything else.
    static Kind Recognise(const serialization::Graph& graph);

    static Json FromComic(const ComicData& comic);
    static Json FromList(const ComicFileList& list);
    static Json FromUnlockState(const std::vector<SaveData>& records);

    // These throw std::runtime_error naming the JSON path of a missing, unknown or mistyped field.
    static std::shared_ptr<ComicData> ToComic(const Json& json);
    static ComicFileList ToList(const Json& json);
    static std::vector<SaveData> ToUnlockState(const Json& json);

    static std::string Base64(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> FromBase64(const std::string& text, const std::string& where);
};
