/*
 * Turns catalogue entries into Unlockable records. Read passes a lambda to the generic enum
 * reader, which applies it to the entries under "units", keyed by their "unlock" member; Load puts
 * the resulting lists into a new map.
 */
#include "unlocks/UnlockCatalogue.h"

#include <memory>

#include "comic/ContentCatalogues.h"

CatalogueLists<EUnlocks, Unlockable> UnlockCatalogue::Read(const CatalogueFile& file) {
    auto lists = file.ReadEnumCatalogue<EUnlocks, Unlockable>("units", "unlock", [](const CatalogueEntry& e) {
        // A member not listed here is rejected, so a new field has to be added to this list as
        // well as read below.
        e.AllowOnly({"unlock", "name", "toyName", "look", "emblemIndex", "unlocked", "available", "sticker", "sticker2",
                     "sound", "storyIndex", "unlockEpochTime", "UI_StoryStarter", "UI_BlockIcon", "UI_Sticker",
                     "UI_Sticker2", "UI_ToyUnlockable", "dateText"});
        Unlockable u;
        u.name = e.RequiredString("name");
        // Optional fields pass the record's own default as the fallback, so an omitted member
        // leaves the value unchanged.
        u.toyName = e.String("toyName", u.toyName);
        u.emblemIndex = e.Int("emblemIndex", u.emblemIndex);
        // -1 passes and -2 fails. UnlockManager::UpdateAvailability relies on -1 as the mark of a
        // unit without marker.
        if (u.emblemIndex < -1)
            e.Fail("emblemIndex", "is below -1",
                   "Use the toy's marker id (0 or more), or -1 for a unit without marker.");
        u.unlocked = e.Bool("unlocked", u.unlocked);
        u.available = e.Bool("available", u.available);
        u.sticker = e.Enum<EStickerList>("sticker", u.sticker);
        u.sticker2 = e.Enum<EStickerList>("sticker2", u.sticker2);
        u.sound = e.EnumList<EPanelSound>("sound");
        u.storyIndex = e.Enum<EPremadeStory>("storyIndex", u.storyIndex);
        u.unlockEpochTime = e.RequiredEnum<EEpochTime>("unlockEpochTime");
        u.UI_StoryStarter = e.ResourcePath("UI_StoryStarter", "");
        u.UI_BlockIcon = e.ResourcePath("UI_BlockIcon", "");
        u.UI_Sticker = e.ResourcePath("UI_Sticker", "");
        u.UI_Sticker2 = e.ResourcePath("UI_Sticker2", "");
        u.UI_ToyUnlockable = e.ResourcePath("UI_ToyUnlockable", "");
        u.dateText = e.String("dateText", "");
        // The reward popup has three sound labels. A unit with marker 7 and two sounds fails; with
        // emblemIndex -1 the list may be empty.
        if (u.emblemIndex >= 0 && u.sound.size() < 3)
            e.Fail("sound", "lists fewer than three sounds", "Give every toy its three panel sounds.");
        return u;
    });
    return {std::move(lists.first), std::move(lists.second)};
}

std::shared_ptr<UnlockMap> UnlockCatalogue::Load(const std::filesystem::path& contentDir) {
    auto map = std::make_shared<UnlockMap>();
    ContentCatalogues::Fill(*map, Read(CatalogueFile::Load(contentDir / "catalogues" / "unlockables.json")));
    return map;
}
