#pragma once
// A story starter of the story catalogue.
#include <string>

#include "comic/EColors.h"

struct PremadeStoryData {
    std::string templateLink;      // story template, a resource under "StoryStarters/"; its pages are in
                                   // stories/<templateLink>.json
    std::string localizationName;  // title term, looked up as "CONTENT/" + localizationName
    EColors colorSet = EColors::ColorSet0;
    int analyticsStoryId = 0;
};
