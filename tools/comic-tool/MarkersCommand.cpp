// comic-tool markers OUT.pdf [CONTENT_DIR]: prints every toy's marker with its name.
#include <cstdio>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/engine/Application.h"
#include "unlocks/MarkerSheet.h"

namespace {

struct {
    std::string out;
    std::filesystem::path content;
} args;

int RunMarkers() {
    // Comes first so that an unusable output name fails before the content is read.
    OutputFile::Check(args.out);
    // An omitted CONTENT_DIR leaves the path empty, which selects the installed content.
    const std::filesystem::path content =
        args.content.empty() ? engine::Application::streamingAssetsPath() : args.content;
    auto entries = MarkerSheet::FromContent(content);
    // On failure the exit status is 1 and the summary line is not printed.
    if (!MarkerSheet::WritePdf(entries, args.out))
        return 1;
    // The page count is worked out from the number of entries, not read from the PDF: 39 markers
    // give 4 pages.
    std::printf("%s: %zu markers on %d pages\n", args.out.c_str(), entries.size(),
                MarkerSheet::PageCount(entries.size()));
    return 0;
}

const bool registered = ToolCommand::Register(
    {"markers", "write a printable sheet of every toy's marker",
     [](CLI::App& c) {
         c.add_option("OUT.pdf", args.out, "the PDF file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option("CONTENT_DIR", args.content, "the content folder (default: the installed one)")
             ->check(CommandLine::NotEmpty());
     },
     &RunMarkers});

}  // namespace
