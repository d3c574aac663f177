#pragma once
// What the command lines of comic-maker and comic-tool share: one parser (CLI11) set up the same way, the exit
// statuses (0 done, 1 failed, 2 a command line that is wrong), strict values and the --version text.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace CommandLine {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Gives `app` what every program and command has: --help, --version (the app's and its libraries' versions),
// "--opt=value" as well as "--opt value", and the same labels.
void Prepare(CLI::App& app);

// Parses the command line. Nothing when the program goes on; else the status to exit with: 0 after --help or
// --version (printed to stdout), 2 for a command line that is wrong (the reason and the usage printed to stderr,
// once).
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);

// A "WxH" size option with both sides within [minSide, maxSide]; anything else ("800x600junk", "+8x8", "0x9")
// is refused. `width` and `height` keep their values when the option is not given.
CLI::Option* AddSize(CLI::App& app, const std::string& name, int& width, int& height, int minSide, int maxSide,
                     const std::string& description);
// The same rule for a size read from elsewhere.
bool ParseSize(const std::string& text, int minSide, int maxSide, int& width, int& height);

// Refuses an empty value, such as --data-dir "".
const CLI::Validator& NotEmpty();

// The program's name and version, then the libraries it runs on with their versions, one a line.
std::string VersionText(const std::string& program);

}  // namespace CommandLine
