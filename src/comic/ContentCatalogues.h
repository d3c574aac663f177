#pragma once
// Reads the content catalogues from the content folder: "catalogues/*.json" and "stories/*.json". Each reader
// checks its file completely; any content error throws with the file, entry and field named.
#include <filesystem>
#include <map>
#include <memory>

#include "comic/CatalogueFile.h"
#include "comic/CatalogueLists.h"
#include "comic/ChromaBackgroundMap.h"
#include "comic/ColorMap.h"
#include "comic/ComicLayoutMap.h"
#include "comic/ComicMusicMap.h"
#include "comic/EChromaBackgrounds.h"
#include "comic/EColors.h"
#include "comic/EComicLayouts.h"
#include "comic/EComicMusic.h"
#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/EPremadeStory.h"
#include "comic/FilterMap.h"
#include "comic/PanelSoundMap.h"
#include "comic/PremadeStoryMap.h"
#include "comic/StickerLibrary.h"
#include "comic/StoryStarter.h"
#include "platform/engine/Vector2.h"

class ContentCatalogues {
public:
    static constexpr int MAX_PANELS = 6;

    // The shared catalogue assets; every holder refers to the same object.
    std::shared_ptr<ComicLayoutMap> layouts = std::make_shared<ComicLayoutMap>();
    // Reference sizes of a portrait page of a comic made by the child, and of a story-starter page, in UI units:
    // their thumbnails (scaled by 0.36 and 0.39) both fill 516 x 738 pixels.
    engine::Vector2 pageSize{1433, 2050};
    engine::Vector2 storyPageSize{1323, 1892};
    std::shared_ptr<ColorMap> colors = std::make_shared<ColorMap>();
    std::shared_ptr<FilterMap> filters = std::make_shared<FilterMap>();
    std::shared_ptr<ComicMusicMap> music = std::make_shared<ComicMusicMap>();
    std::shared_ptr<PanelSoundMap> sounds = std::make_shared<PanelSoundMap>();
    std::shared_ptr<PremadeStoryMap> stories = std::make_shared<PremadeStoryMap>();
    std::shared_ptr<ChromaBackgroundMap> backgrounds = std::make_shared<ChromaBackgroundMap>();
    std::shared_ptr<StickerLibrary> stickers = std::make_shared<StickerLibrary>();
    std::map<EPremadeStory, StoryStarter> storyStarters;  // the pages of every story starter

    // Everything under `contentDir`, with the stories checked against the layouts.
    static ContentCatalogues Load(const std::filesystem::path& contentDir);
    // The installed content (the streaming assets), loaded on first use and shared by the whole app.
    static ContentCatalogues& Shared();

    // Configures a map from the two lists and builds its lookup.
    template <class TMap, class E, class V>
    static void Fill(TMap& aMap, CatalogueLists<E, V> aLists) {
        aMap.m_SerializedT = std::move(aLists.keys);
        aMap.m_SerializedU = std::move(aLists.values);
        aMap.OnAfterDeserialize();
    }

    // `pageSize` and `storyPageSize` are set when the file gives them.
    static CatalogueLists<EComicLayouts, ComicLayout> ReadLayouts(const CatalogueFile& file,
                                                                  engine::Vector2* pageSize = nullptr,
                                                                  engine::Vector2* storyPageSize = nullptr);
    static CatalogueLists<EColors, ColorSet> ReadColors(const CatalogueFile& file);
    static CatalogueLists<EFilter, PanelFilter> ReadFilters(const CatalogueFile& file);
    static CatalogueLists<EComicMusic, ComicMusic> ReadMusic(const CatalogueFile& file);
    static CatalogueLists<EPanelSound, PanelSound> ReadPanelSounds(const CatalogueFile& file);
    static CatalogueLists<EPremadeStory, PremadeStoryData> ReadStories(const CatalogueFile& file);
    static CatalogueLists<EChromaBackgrounds, ChromaBackground> ReadChromaBackgrounds(const CatalogueFile& file);
    static StickerLibrary ReadStickers(const CatalogueFile& file);
    static StoryStarter ReadStoryStarter(const CatalogueFile& file);
    // Throws when a story starter has no pages or a page's panel count differs from its layout's.
    void CheckStoryStarters() const;
};
