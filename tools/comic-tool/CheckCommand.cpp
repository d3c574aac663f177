// comic-tool check [CONTENT_DIR]: checks every content file and lists missing translations.
#include <cstdio>

#include "ToolCommand.h"
#include "platform/engine/Application.h"
#include "unlocks/ContentCheck.h"

namespace {

// The exit status is 0 when the content passes, 1 when the report has problems and 2 for a wrong
// call.
int RunCheck(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: comic-tool check [CONTENT_DIR]\n");
        return 2;
    }
    std::filesystem::path content =
        args.empty() ? engine::Application::streamingAssetsPath() : std::filesystem::path(args[0]);
    ContentCheckReport report = ContentCheck::Run(content);
    // The report is printed in both cases; only the stream differs, so redirecting standard output
    // leaves problems visible on the terminal.
    std::fputs(report.Text().c_str(), report.ok() ? stdout : stderr);
    return report.ok() ? 0 : 1;
}

const bool registered = ToolCommand::Register(
    {"check", "[CONTENT_DIR]", "check every catalogue, file reference and translation of the content", &RunCheck});

}  // namespace
