// `comic-tool dump FILE`: prints a comic, the comic list or the unlock-state file as JSON.
#include <cstdio>

#include "ComicJson.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "comic/ComicSerializer.h"
#include "core/UnlockStateFile.h"
#include "platform/serialization/Reader.h"

namespace {

struct {
    std::string file;
} args;

int RunDump() {
    auto graph = serialization::Reader::ReadFile(args.file);
    ComicJson::Json json;
    // Recognise throws for a graph that is none of the three, so `json` is filled whenever the
    // switch is passed.
    switch (ComicJson::Recognise(graph)) {
        case ComicJson::Kind::Comic:
            json = ComicJson::FromComic(*ComicSerializer::ComicFromGraph(graph));
            break;
        case ComicJson::Kind::ComicList:
            json = ComicJson::FromList(ComicSerializer::ListFromGraph(graph));
            break;
        case ComicJson::Kind::UnlockState:
            json = ComicJson::FromUnlockState(UnlockStateFile::FromGraph(graph));
            break;
    }
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"dump", "print a comic, the comic list or the unlock-state file as JSON",
     [](CLI::App& c) { c.add_option("FILE", args.file, "comic_<id>.data, comics.dat or qmccs.dat")->required(); },
     &RunDump, false});

}  // namespace
