/*
 * Looks up a story starter's title on each call under the key "CONTENT/" plus its
 * localizationName, so nothing is cached here.
 */
#include "presentation/ComicTitle.h"

#include "platform/localization/LocalizationManager.h"

std::string ComicTitle(const ComicFileData& entry, const PremadeStoryMap& stories) {
    if (entry.storyStarter)
        return localization::LocalizationManager::GetTranslation("CONTENT/" +
                                                                 stories[entry.storyStarterIndex].localizationName);
    return entry.storyName.value_or("");
}
