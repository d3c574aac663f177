// comic-tool pdf COMIC_FILE OUT.pdf [--paper a4|letter] [--layout booklet|pages]: a saved comic as a printable
// PDF, its pages drawn as the app shows them with frames, bubbles, stickers and words kept sharp and each photo
// stored once. A booklet (the default) puts two pages on each side of a landscape sheet: print it on both sides,
// flipping on the short edge, and fold the stack in the middle.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ShownComic.h"
#include "ToolCommand.h"
#include "comic/ComicManager.h"
#include "platform/engine/Files.h"
#include "platform/localization/LocalizationManager.h"
#include "presentation/ComicTitle.h"
#include "printing/ComicPdf.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: comic-tool pdf COMIC_FILE OUT.pdf [--paper a4|letter] [--layout booklet|pages]\n";

int RunPdf(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    PrintSettings settings;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--paper" || args[i] == "--layout") {
            const bool paper = args[i] == "--paper";
            const std::string value = i + 1 < args.size() ? args[i + 1] : "";
            const auto p = PrintSettings::PaperNamed(value);
            const auto l = PrintSettings::LayoutNamed(value);
            if (paper ? !p : !l) {
                std::fprintf(stderr, "comic-tool pdf: %s takes %s\n", args[i].c_str(),
                             paper ? "a4 or letter" : "booklet or pages");
                return 2;
            }
            if (paper)
                settings.paper = *p;
            else
                settings.layout = *l;
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path input = positional[0];
    const fs::path output = positional[1];

    ShownComic shown(input);  // a clear error, and status 1, for a file that is no comic
    ComicBook* book = shown.book();
    if (!book) {
        std::fprintf(stderr, "comic-tool pdf: %s could not be shown\n", input.c_str());
        return 1;
    }
    localization::LocalizationManager::EnsureLoaded();
    const std::string title = ComicTitle(*shown.comic().coverData, *ComicManager::Instance()->m_StoryMap);
    const ComicPdf::Result pdf = ComicPdf::Build(*book, settings, title);
    if (pdf.bytes.empty()) {
        std::fprintf(stderr, "comic-tool pdf: %s could not be printed: %s\n", input.c_str(), pdf.error.c_str());
        return 1;
    }
    for (const ComicPdf::BlankPanel& panel : pdf.blankPanels) {
        std::fprintf(stderr, "comic-tool pdf: %s %s; it prints blank\n", ComicPdf::Describe(panel).c_str(),
                     panel.damaged ? "has a damaged photo" : "has no photo");
    }
    if (!engine::Files::WriteAtomic(output, std::span<const uint8_t>(pdf.bytes)))
        return 1;
    std::printf("%s: \"%s\", %d %s %s, %zu photos\n", output.c_str(), title.c_str(), pdf.sheetCount,
                settings.layout == EPrintLayout::Booklet ? "booklet sides" : "pages",
                settings.paper == EPaper::A4 ? "A4" : "Letter", pdf.photoCount);
    return 0;
}

const bool registered = ToolCommand::Register({"pdf", "COMIC_FILE OUT.pdf [--paper a4|letter] [--layout booklet|pages]",
                                               "print a saved comic as a PDF booklet or one page per sheet", &RunPdf});

}  // namespace
