#pragma once
// Sits on the root of every story-starter comic template: which story it is, the layout of each page, and the music
// that a comic made from it starts with.
#include <vector>

#include "comic/EComicLayouts.h"
#include "comic/EComicMusic.h"
#include "comic/EPremadeStory.h"
#include "platform/engine/Component.h"

class PremadeStory : public engine::Component {
public:
    EPremadeStory story = EPremadeStory::WelcomeToQuillmoor;
    std::vector<EComicLayouts> layouts;  // one per page of the template, in page order
    EComicMusic music = EComicMusic::None;
};
