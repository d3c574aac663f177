#pragma once
// The catalogue of story starters: one PremadeStoryData per EPremadeStory member.
#include "comic/EPremadeStory.h"
#include "comic/PremadeStoryData.h"
#include "screens/EnumMapper.h"

class PremadeStoryMap : public EnumMapper<EPremadeStory, PremadeStoryData> {};
