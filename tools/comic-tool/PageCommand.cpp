// comic-tool page COMIC_FILE INDEX OUT.png [--size WxH | --dpi N]: one page of a saved comic drawn as the app shows
// it (photos with their filters and overlays, stickers, bubbles with their words, the comic's colours), to print,
// share or look at a comic without the app. Without a size the page is drawn at 150 dots per inch of its print
// size, 14.8 cm wide.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "OutputFile.h"
#include "ShownComic.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Files.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/PageRenderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxSide = 8192;
constexpr int kDefaultDpi = 150;
constexpr int kMaxDpi = 1200;
constexpr double kPrintWidthInches = 14.8 / 2.54;

struct {
    std::string input, output;
    int index = 0;
    int width = 0, height = 0;
    int dpi = kDefaultDpi;
} args;

int RunPage() {
    const fs::path input = args.input;
    const fs::path output = args.output;
    const int index = args.index;
    int width = args.width, height = args.height;
    OutputFile::Check(output);

    ShownComic shown(input, "comic-tool-page-");
    ComicBook* book = shown.book();
    if (!book) {
        std::fprintf(stderr, "comic-tool page: %s could not be shown\n", input.c_str());
        return 1;
    }
    book->GetPages();
    const int pages = static_cast<int>(book->comicBookPages.size());
    ComicPage* page = book->ShowPage(index);
    if (!page) {
        std::fprintf(stderr, "comic-tool page: the comic has %d pages (0 to %d), not page %d\n", pages, pages - 1,
                     index);
        return 1;
    }
    const engine::Rect r = static_cast<ui::RectTransform*>(page->transform())->rect();
    if (width == 0) {
        width = static_cast<int>(std::lround(kPrintWidthInches * args.dpi));
        height = static_cast<int>(std::lround(width * r.height / r.width));
        if (width > kMaxSide || height > kMaxSide) {
            throw UsageError(std::to_string(args.dpi) + " dpi would make a " + std::to_string(width) + " x " +
                             std::to_string(height) + " picture, more than " + std::to_string(kMaxSide) + " a side");
        }
    }
    const std::vector<uint8_t> png = PageRenderer::RenderPng(*page, width, height, engine::Color::white());
    if (!engine::Files::WriteAtomic(output, std::span<const uint8_t>(png)))
        return 1;  // the log has said why
    std::printf("%s: page %d of %d (%s), %d x %d\n", output.c_str(), index, pages,
                engine::Enum<EComicLayouts>::Name(page->currentLayout).c_str(), width, height);
    return 0;
}

const bool registered = ToolCommand::Register(
    {"page", "draw one page of a saved comic as a PNG (0 is the cover)",
     [](CLI::App& c) {
         c.add_option("COMIC_FILE", args.input, "a saved comic (comic_<id>.data)")->required();
         c.add_option("INDEX", args.index, "the page: 0 is the cover")->required()->check(CLI::NonNegativeNumber);
         c.add_option("OUT.png", args.output, "the PNG file to write")->required()->check(CommandLine::NotEmpty());
         CLI::Option* size = CommandLine::AddSize(c, "--size", args.width, args.height, 1, kMaxSide,
                                                  "the picture's size (default: the page 14.8 cm wide at --dpi)");
         c.add_option("--dpi", args.dpi, "dots per inch of the page's print size, 14.8 cm wide (default 150)")
             ->check(CLI::Range(1, kMaxDpi))
             ->excludes(size);
     },
     &RunPage});

}  // namespace
