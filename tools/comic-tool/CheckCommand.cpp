// comic-tool check [CONTENT_DIR]: checks every content file, lists missing translations, and names the font
// packages the texts need when they are not installed.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/engine/Application.h"
#include "unlocks/ContentCheck.h"

namespace {

// Filled by the command line parser before RunCheck reads it; an empty path means no folder was
// given.
struct {
    std::filesystem::path content;
} args;

// The fonts the app's texts are drawn with, and the Debian package of each.
struct NeededFont {
    const char* family;
    const char* package;
    const char* use;
};
constexpr NeededFont kFonts[] = {{"Comic Neue", "fonts-comic-neue", "every text"},
                                 {"NanumGothic", "fonts-nanum", "the Korean texts"}};

// FcFontList returns just the fonts that match the pattern, whereas FcFontMatch would offer the
// nearest substitute and make a missing family look present. An empty set therefore means the
// family is not installed. The null config stands for fontconfig's current one, and the null at
// the end closes each argument list.
bool Installed(const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    return found;
}

int RunCheck() {
    const std::filesystem::path content =
        args.content.empty() ? engine::Application::streamingAssetsPath() : args.content;
    ContentCheckReport report = ContentCheck::Run(content);
    // Collects a line for each missing family instead of stopping at the first, so one run reports
    // content and font problems together.
    std::string fonts;
    for (const NeededFont& f : kFonts) {
        if (!Installed(f.family))
            fonts += std::string("error: the font ") + f.family + " (for " + f.use +
                     ") is missing: install the package " + f.package + "\n";
    }
    // A missing font alone fails the check, even when the content has no errors. The whole report
    // then goes to stderr.
    const bool ok = report.ok() && fonts.empty();
    std::fputs((report.Text() + fonts).c_str(), ok ? stdout : stderr);
    return ok ? CommandLine::kDone : CommandLine::kFailed;
}

// Initialising this constant registers the command before main starts; the value itself is not
// read here.
const bool registered = ToolCommand::Register(
    {"check", "check every catalogue, file reference and translation of the content, and the fonts",
     [](CLI::App& c) {
         c.add_option("CONTENT_DIR", args.content, "the content folder (default: the installed one)")
             ->check(CommandLine::NotEmpty());
     },
     &RunCheck});

}  // namespace
