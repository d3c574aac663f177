#pragma once
// The subcommands of comic-tool. Each lives in its own file and registers itself:
//
//     static const bool registered = ToolCommand::Register({"dump", "dump FILE", "print a file as JSON", &RunDump});
#include <functional>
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
