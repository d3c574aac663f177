#pragma once
// The commands of comic-tool. Each lives in its own file, keeps its arguments in variables of its own, declares
// them on its part of the one command-line parser, and registers itself:
//
//     struct { std::string file; } args;
//     int RunDump() { ... args.file ... }
//     const bool registered = ToolCommand::Register({"dump", "print a file as JSON",
//         [](CLI::App& c) { c.add_option("FILE", args.file, "a comic, list or unlock-state file")->required(); },
//         &RunDump});
//
// A command returns its exit status; it throws UsageError for a command line the parser cannot judge (status 2)
// and any other exception for a failure (status 1, the message printed once).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct ToolCommand {
    std::string name;
    std::string summary;                     // one line on what it does, as `comic-tool --help` lists it
    std::function<void(CLI::App&)> declare;  // its arguments and options
    std::function<int()> run;                // returns the exit status
    bool readsContent = true;                // false: runs even where the app's content folder is missing

    static bool Register(ToolCommand command);
    static const std::vector<ToolCommand>& All();
};

// Thrown by a command whose command line is wrong (exit status 2); any other exception is a failure (status 1).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
