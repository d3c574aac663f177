#pragma once
// The subcommands of comic-tool. Each lives in its own file and registers itself:
//
//     static const bool registered = ToolCommand::Register({"dump", "dump FILE", "print a file as JSON", &RunDump});
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct ToolCommand {
    std::string name;
    std::string usage;                                             // the arguments, as shown by `comic-tool help`
    std::string summary;                                           // one line on what it does
    std::function<int(const std::vector<std::string>& args)> run;  // returns the exit status

    static bool Register(ToolCommand command);
    static const std::vector<ToolCommand>& All();
};

// Thrown by a command whose command line is wrong (exit status 2); any other exception is a failure (status 1).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
