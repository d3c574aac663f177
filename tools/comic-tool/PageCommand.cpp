// comic-tool page COMIC_FILE INDEX OUT.png [--size WxH]: one page of a saved comic drawn as the app shows it
// (photos with their filters and overlays, stickers, bubbles with their words, the comic's colours), to print,
// share or look at a comic without the app.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "OutputFile.h"
#include "ScratchFolder.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "comic/ComicFile.h"
#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Files.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/PageRenderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultWidth = 1024;
constexpr int kMaxSide = 8192;

struct {
    std::string input, output;
    int index = 0;
    int width = 0, height = 0;
} args;

int RunPage() {
    const fs::path input = args.input;
    const fs::path output = args.output;
    const int index = args.index;
    int width = args.width, height = args.height;
    OutputFile::Check(output);

    std::shared_ptr<ComicData> comic = ComicFile::Read(input);  // a clear FormatError for a file that is no comic
    auto bytes = engine::Files::ReadAll(input);
    if (!bytes)
        throw std::runtime_error("cannot read " + input.string());
    const int id = comic->coverData->id;

    engine::Debug::SetVerbose(false);
    // A private data folder for the run, so that drawing a comic never touches the app's own comics.
    ScratchFolder scratch(fs::temp_directory_path(), "comic-tool-page-");
    engine::Application::SetPersistentDataPath(scratch.path());
    engine::PlayerPrefs::UseFile(scratch.path() / "settings.txt");
    graphics::ImageDecoder::RegisterLoaders();
    ComicManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    ComicManager* manager = ComicManager::Instance();
    scratch.Add(ComicManager::ComicPath(id).filename().string(), *bytes);
    manager->GetList().entries.push_back(comic->coverData);
    manager->LoadComic(id);
    if (!manager->currentComic() || !manager->comicObject) {
        std::fprintf(stderr, "comic-tool page: %s could not be shown\n", input.c_str());
        return 1;
    }
    engine::HeadlessHost host;
    host.RunFrames(2);  // the views take their first ticks: pages gathered, colours and texts settled

    auto* book = manager->comicObject->GetComponent<ComicBook>();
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
        width = kDefaultWidth;
        height = static_cast<int>(kDefaultWidth * r.height / r.width + 0.5f);
    }
    const std::vector<uint8_t> png = PageRenderer::RenderPng(*page, width, height, engine::Color::white());
    if (!engine::Files::WriteAtomic(output, std::span<const uint8_t>(png)))
        return 1;  // the log has said why
    std::printf("%s: page %d of %d (%s), %d x %d\n", output.c_str(), index, pages,
                engine::Enum<EComicLayouts>::Name(page->currentLayout).c_str(), width, height);
    engine::World::Get().Reset();
    return 0;
}

const bool registered = ToolCommand::Register(
    {"page", "draw one page of a saved comic as a PNG (0 is the cover)",
     [](CLI::App& c) {
         c.add_option("COMIC_FILE", args.input, "a saved comic (comic_<id>.data)")->required();
         c.add_option("INDEX", args.index, "the page: 0 is the cover")->required()->check(CLI::NonNegativeNumber);
         c.add_option("OUT.png", args.output, "the PNG file to write")->required()->check(CommandLine::NotEmpty());
         CommandLine::AddSize(c, "--size", args.width, args.height, 1, kMaxSide,
                              "the picture's size (default 1024 wide, as tall as the page's shape)");
     },
     &RunPage});

}  // namespace
