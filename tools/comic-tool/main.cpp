// comic-tool: looks inside and converts the app's files, checks the content, and prints marker sheets.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "ToolCommand.h"

namespace {
std::vector<ToolCommand>& Commands() {
    static std::vector<ToolCommand> commands;
    return commands;
}

int PrintHelp(FILE* out) {
    std::fprintf(out, "usage: comic-tool COMMAND [ARGS]\n\ncommands:\n");
    auto all = ToolCommand::All();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : all)
        std::fprintf(out, "  %-32s %s\n", (c.name + " " + c.usage).c_str(), c.summary.c_str());
    return out == stdout ? 0 : 2;
}
}  // namespace

bool ToolCommand::Register(ToolCommand command) {
    Commands().push_back(std::move(command));
    return true;
}

const std::vector<ToolCommand>& ToolCommand::All() {
    return Commands();
}

int main(int argc, char** argv) {
    if (argc < 2)
        return PrintHelp(stderr);
    std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h")
        return PrintHelp(stdout);
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : ToolCommand::All()) {
        if (c.name != name)
            continue;
        try {
            return c.run(args);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "comic-tool %s: %s\n", name.c_str(), e.what());
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "comic-tool %s: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "comic-tool: unknown command '%s'\n\n", name.c_str());
    return PrintHelp(stderr);
}
