// comic-tool pdf COMIC_FILE OUT.pdf [--paper a4|letter] [--layout booklet|pages]: a saved comic as a printable
// PDF, its pages drawn as the app shows them with frames, bubbles, stickers and words kept sharp and each photo
// stored once. A booklet (the default) puts two pages on each side of a landscape sheet: print it on both sides,
// flipping on the short edge, and fold the stack in the middle.
#include <cstdio>
#include <filesystem>
#include <string>

#include "OutputFile.h"
#include "ShownComic.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "comic/ComicManager.h"
#include "platform/engine/Files.h"
#include "platform/localization/LocalizationManager.h"
#include "presentation/ComicTitle.h"
#include "printing/ComicPdf.h"

namespace {

namespace fs = std::filesystem;

struct {
    std::string input, output;
    std::string paper = "a4", layout = "booklet";
} args;

int RunPdf() {
    const fs::path input = args.input;
    const fs::path output = args.output;
    OutputFile::Check(output, ".pdf");
    PrintSettings settings;
    settings.paper = PrintSettings::PaperNamed(args.paper).value_or(EPaper::A4);
    settings.layout = PrintSettings::LayoutNamed(args.layout).value_or(EPrintLayout::Booklet);

    ShownComic shown(input, "comic-tool-pdf-");  // a clear error, and status 1, for a file that is no comic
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
    OutputFile::Check(output, ".pdf");  // nothing was put in its place while the PDF was drawn
    if (!engine::Files::WriteAtomic(output, std::span<const uint8_t>(pdf.bytes)))
        return 1;  // the log has said why
    std::printf("%s: \"%s\", %d %s %s, %zu photos\n", output.c_str(), title.c_str(), pdf.sheetCount,
                settings.layout == EPrintLayout::Booklet ? "booklet sides" : "pages",
                settings.paper == EPaper::A4 ? "A4" : "Letter", pdf.photoCount);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"pdf", "print a saved comic as a PDF booklet or one page per sheet",
     [](CLI::App& c) {
         c.add_option("COMIC_FILE", args.input, "a saved comic (comic_<id>.data)")->required();
         c.add_option("OUT.pdf", args.output, "the PDF file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option("--paper", args.paper, "the paper: a4 (default) or letter")
             ->check(CLI::IsMember({"a4", "letter"}));
         c.add_option("--layout", args.layout,
                      "booklet (default: two pages a side, to fold in the middle) or pages (one a sheet)")
             ->check(CLI::IsMember({"booklet", "pages"}));
     },
     &RunPdf});

}  // namespace
