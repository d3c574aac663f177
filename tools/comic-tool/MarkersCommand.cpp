// comic-tool markers OUT.pdf [CONTENT_DIR]: prints every toy's marker with its name.
#include <cstdio>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "platform/engine/Application.h"
#include "unlocks/MarkerSheet.h"

namespace {

int RunMarkers(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: comic-tool markers OUT.pdf [CONTENT_DIR]\n");
        return 2;
    }
    OutputFile::Check(args[0]);
    std::filesystem::path content =
        args.size() > 1 ? std::filesystem::path(args[1]) : engine::Application::streamingAssetsPath();
    auto entries = MarkerSheet::FromContent(content);
    if (!MarkerSheet::WritePdf(entries, args[0]))
        return 1;
    std::printf("%s: %zu markers on %d pages\n", args[0].c_str(), entries.size(),
                MarkerSheet::PageCount(entries.size()));
    return 0;
}

const bool registered = ToolCommand::Register(
    {"markers", "OUT.pdf [CONTENT_DIR]", "write a printable sheet of every toy's marker", &RunMarkers});

}  // namespace
