// Feeds arbitrary text to the content catalogue parser and every catalogue reader: content errors throw
// std::runtime_error by design; anything else (another exception, a crash) is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "comic/CatalogueFile.h"
#include "comic/ContentCatalogues.h"

namespace {

template <class F>
void Try(F&& read) {
    try {
        read();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CatalogueFile file;
    try {
        file = CatalogueFile::Parse(text, "fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::Vector2 pageSize;
    Try([&] { ContentCatalogues::ReadLayouts(file, &pageSize); });
    Try([&] { ContentCatalogues::ReadColors(file); });
    Try([&] { ContentCatalogues::ReadFilters(file); });
    Try([&] { ContentCatalogues::ReadMusic(file); });
    Try([&] { ContentCatalogues::ReadPanelSounds(file); });
    Try([&] { ContentCatalogues::ReadStories(file); });
    Try([&] { ContentCatalogues::ReadChromaBackgrounds(file); });
    Try([&] { ContentCatalogues::ReadStickers(file); });
    Try([&] { ContentCatalogues::ReadStoryStarter(file); });
    return 0;
}
