// comic-tool: looks inside and converts the app's files, checks the content, and prints marker sheets.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/engine/Application.h"
#include "platform/engine/LeakSuppressions.h"

namespace {
std::vector<ToolCommand>& Commands() {
    // Built on the first call, so Register works from another file's static initialiser whatever
    // order the files are initialised in.
    static std::vector<ToolCommand> commands;
    return commands;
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
    CLI::App app(
        "Looks inside and converts the comic maker's files, checks its content, draws pages, markers and "
        "sheets, and records comics as videos.",
        "comic-tool");
    CommandLine::Prepare(app);
    app.require_subcommand(1);
    app.footer(
        "Run 'comic-tool COMMAND --help' for a command's arguments. Exit status: 0 done, 1 failed, 2 a "
        "command line that is wrong. See comic-tool(1).");
    std::vector<std::pair<CLI::App*, const ToolCommand*>> commands;
    for (const ToolCommand& c : ToolCommand::All()) {
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        c.declare(*sub);
        // Keeps a pointer into the registry's vector, which stays valid only while nothing more is
        // registered; a later push_back could move the elements.
        commands.emplace_back(sub, &c);
    }
    // "comic-tool help" as well as "comic-tool --help".
    std::vector<const char*> args(argv, argv + argc);
    // Changes the copied pointer array, not argv. "comic-tool help" becomes "comic-tool --help",
    // whose leading dash also carries it past the unknown-command check below.
    if (argc >= 2 && std::string(argv[1]) == "help")
        args[1] = "--help";
    const auto known = [&commands](const std::string& name) {
        for (const auto& entry : commands) {
            if (entry.second->name == name)
                return true;
        }
        return false;
    };
    // Only a first argument without a leading dash is judged here; options are left to the parser.
    // An empty argument counts as an unknown command too.
    if (argc >= 2 && args[1][0] != '-' && !known(args[1])) {
        std::fprintf(stderr,
                     "comic-tool: there is no command '%s'\nusage: comic-tool COMMAND [ARGUMENTS]\nRun "
                     "'comic-tool --help' for the commands.\n",
                     args[1]);
        return CommandLine::kUsage;
    }
    if (auto status = CommandLine::Parse(app, argc, args.data()))
        return *status;
    std::string error;
    const std::filesystem::path content = engine::Application::LocateContent(error);
    // Missing content is not yet a failure: error is kept until the chosen command is known, since
    // one with readsContent false can still run.
    if (!content.empty())
        engine::Application::SetStreamingAssetsPath(content);
    // The parser demands exactly one subcommand, so the first parsed entry is the one to run, and
    // every path past the parsed() test returns.
    for (const auto& [sub, command] : commands) {
        if (!sub->parsed())
            continue;
        if (content.empty() && command->readsContent) {
            std::fprintf(stderr, "comic-tool %s: %s\n", command->name.c_str(), error.c_str());
            return CommandLine::kFailed;
        }
        try {
            // UsageError derives from std::runtime_error, so its handler must stay ahead of the
            // std::exception one, or a wrong command line would end with kFailed instead of
            // kUsage.
            return command->run();
        } catch (const UsageError& e) {
            std::fprintf(stderr, "comic-tool %s: %s\nRun 'comic-tool %s --help' for more.\n", command->name.c_str(),
                         e.what(), command->name.c_str());
            return CommandLine::kUsage;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "comic-tool %s: %s\n", command->name.c_str(), e.what());
            return CommandLine::kFailed;
        }
    }
    return CommandLine::kUsage;
}
