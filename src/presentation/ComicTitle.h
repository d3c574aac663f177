#pragma once
// The title a comic goes by wherever the child sees it: a story starter's story name in the current language,
// else the name the child gave it (empty when none).
#include <string>

#include "comic/ComicFileData.h"
#include "comic/PremadeStoryMap.h"

std::string ComicTitle(const ComicFileData& entry, const PremadeStoryMap& stories);
