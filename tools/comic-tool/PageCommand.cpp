// comic-tool page COMIC_FILE INDEX OUT.png [--size WxH | --dpi N]: one page of a saved comic drawn as the app shows
// it (photos with their filters and overlays, stickers, bubbles with their words, the comic's colours), to print,
// share or look at a comic without the app. Without a size the page is drawn at 150 dots per inch of its print
// size, 14.8 cm wide.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ShownComic.h"
#include "SizeArgument.h"
#include "ToolCommand.h"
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

// A whole number of dots per inch within 1..kMaxDpi.
bool ParseDpi(const std::string& text, int& dpi) {
    try {
        size_t used = 0;
        dpi = std::stoi(text, &used);
        return used == text.size() && dpi >= 1 && dpi <= kMaxDpi;
    } catch (const std::exception&) {
        return false;
    }
}

int RunPage(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    int width = 0, height = 0, dpi = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size") {
            if (i + 1 >= args.size() || !ParseSizeArgument(args[i + 1], 1, kMaxSide, width, height)) {
                std::fprintf(stderr, "comic-tool page: --size takes WIDTHxHEIGHT, for example 1024x1465 (at most %d)\n",
                             kMaxSide);
                return 2;
            }
            ++i;
        } else if (args[i] == "--dpi") {
            if (i + 1 >= args.size() || !ParseDpi(args[i + 1], dpi)) {
                std::fprintf(stderr, "comic-tool page: --dpi takes dots per inch from 1 to %d, for example 300\n",
                             kMaxDpi);
                return 2;
            }
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    int index = -1;
    try {
        if (positional.size() == 3)
            index = std::stoi(positional[1]);
    } catch (const std::exception&) {
    }
    if (positional.size() != 3 || index < 0 || (width > 0 && dpi > 0)) {
        std::fprintf(
            stderr, "usage: comic-tool page COMIC_FILE INDEX OUT.png [--size WxH | --dpi N]  (INDEX 0 is the cover)\n");
        return 2;
    }
    const fs::path input = positional[0];
    const fs::path output = positional[2];

    ShownComic shown(input);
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
        width = static_cast<int>(std::lround(kPrintWidthInches * (dpi > 0 ? dpi : kDefaultDpi)));
        height = static_cast<int>(std::lround(width * r.height / r.width));
        if (width > kMaxSide || height > kMaxSide) {
            std::fprintf(stderr, "comic-tool page: %d dpi would make a %d x %d picture, more than %d a side\n", dpi,
                         width, height, kMaxSide);
            return 2;
        }
    }
    const std::vector<uint8_t> png = PageRenderer::RenderPng(*page, width, height, engine::Color::white());
    if (!engine::Files::WriteAtomic(output, std::span<const uint8_t>(png)))
        return 1;
    std::printf("%s: page %d of %d (%s), %d x %d\n", output.c_str(), index, pages,
                engine::Enum<EComicLayouts>::Name(page->currentLayout).c_str(), width, height);
    return 0;
}

const bool registered =
    ToolCommand::Register({"page", "COMIC_FILE INDEX OUT.png [--size WxH | --dpi N]",
                           "draw one page of a saved comic as a PNG (0 is the cover; 150 dpi unless sized)", &RunPage});

}  // namespace
