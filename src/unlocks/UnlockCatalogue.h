#pragma once
// Reads the unit catalogue "catalogues/unlockables.json" into the two lists of the unlock map.
#include <filesystem>

#include "comic/CatalogueFile.h"
#include "comic/CatalogueLists.h"
#include "unlocks/UnlockMap.h"

class UnlockCatalogue {
public:
    // Throws for content errors (missing or repeated unit, unknown member, bad field), naming file, unit and field.
    static CatalogueLists<EUnlocks, Unlockable> Read(const CatalogueFile& file);
    // A configured map, read from `contentDir` + "/catalogues/unlockables.json".
    static std::shared_ptr<UnlockMap> Load(const std::filesystem::path& contentDir);
};
