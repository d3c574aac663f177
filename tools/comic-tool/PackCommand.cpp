// `comic-tool pack JSON OUT`: writes a comic, the comic list or the unlock-state file from its JSON form (as
// `dump` prints it). An object is a comic; an array of records with "unlock" is an unlock-state file, one with
// "id" a comic list. An empty array is an unlock-state file when OUT is named "qmccs.dat", otherwise a comic
// list; `--kind comic|list|unlocks` says it outright.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "ComicJson.h"
#include "OutputFile.h"
#include "ToolCommand.h"
#include "comic/ComicFile.h"
#include "comic/ComicListFile.h"
#include "core/DataFolderLock.h"
#include "core/UnlockStateFile.h"
#include "platform/engine/Files.h"

namespace {

ComicJson::Kind KindOf(const ComicJson::Json& json, const std::filesystem::path& out, const std::string& kind) {
    if (kind == "comic")
        return ComicJson::Kind::Comic;
    if (kind == "list")
        return ComicJson::Kind::ComicList;
    if (kind == "unlocks")
        return ComicJson::Kind::UnlockState;
    if (!kind.empty())
        throw std::runtime_error("unknown --kind '" + kind + "': use comic, list or unlocks");
    if (json.is_object())
        return ComicJson::Kind::Comic;
    if (!json.is_array())
        throw std::runtime_error("the JSON is neither a comic object nor an array of records");
    if (json.empty())
        return out.filename() == "qmccs.dat" ? ComicJson::Kind::UnlockState : ComicJson::Kind::ComicList;
    if (json[0].is_object() && json[0].contains("unlock"))
        return ComicJson::Kind::UnlockState;
    return ComicJson::Kind::ComicList;
}

int RunPack(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    std::string kind;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--kind" && i + 1 < args.size()) {
            kind = args[++i];
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2)
        throw std::runtime_error("usage: comic-tool pack JSON OUT [--kind comic|list|unlocks]");
    auto text = engine::Files::ReadText(paths[0]);
    if (!text)
        throw std::runtime_error("cannot read " + paths[0]);
    ComicJson::Json json;
    try {
        json = ComicJson::Json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(paths[0] + " is not valid JSON: " + e.what());
    }
    std::filesystem::path out = paths[1];
    OutputFile::Check(out);
    // Written into a data folder, the file is one the app keeps: never while the app is using the folder.
    const std::filesystem::path folder = out.parent_path().empty() ? "." : out.parent_path();
    auto lock = DataFolderLock::ForTool(folder, DataFolderLock::Access::Write);
    bool ok = false;
    switch (KindOf(json, out, kind)) {
        case ComicJson::Kind::Comic:
            ok = ComicFile::Write(out, *ComicJson::ToComic(json));
            break;
        case ComicJson::Kind::ComicList:
            ok = ComicListFile::Write(out, ComicJson::ToList(json));
            break;
        case ComicJson::Kind::UnlockState:
            ok = UnlockStateFile::Write(out, ComicJson::ToUnlockState(json));
            break;
    }
    if (!ok)
        throw std::runtime_error("cannot write " + out.string());
    return 0;
}

const bool registered = ToolCommand::Register(
    {"pack", "JSON OUT", "write a comic, the comic list or the unlock-state file from its JSON", &RunPack});

}  // namespace
