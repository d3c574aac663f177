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
#include "app/CommandLine.h"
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

struct {
    std::string json, out, kind;
} args;

int RunPack() {
    std::string error;
    auto text = engine::Files::ReadText(args.json, 1ull << 31, &error);
    if (!text)
        throw std::runtime_error(error);
    ComicJson::Json json;
    try {
        json = ComicJson::Json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(args.json + " is not valid JSON: " + e.what());
    }
    const std::filesystem::path out = args.out;
    OutputFile::Check(out);
    // Written into a data folder, the file is one the app keeps: never while the app is using the folder.
    const std::filesystem::path folder = out.parent_path().empty() ? "." : out.parent_path();
    auto lock = DataFolderLock::ForTool(folder, DataFolderLock::Access::Write);
    bool ok = false;
    switch (KindOf(json, out, args.kind)) {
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
    return ok ? CommandLine::kDone : CommandLine::kFailed;  // the log has said why it could not be written
}

const bool registered = ToolCommand::Register(
    {"pack", "write a comic, the comic list or the unlock-state file from its JSON",
     [](CLI::App& c) {
         c.add_option("JSON", args.json, "the JSON, as dump prints it")->required();
         c.add_option("OUT", args.out, "the file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option("--kind", args.kind, "what the JSON is, when its shape does not tell")
             ->check(CLI::IsMember({"comic", "list", "unlocks"}));
     },
     &RunPack, false});

}  // namespace
