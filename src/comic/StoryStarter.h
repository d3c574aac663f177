#pragma once
// The pages of a story starter, read from stories/<templateLink>.json: the data from which the story's comic
// template (a comic-book view with its pages and pre-made panels) is built.
#include <string>
#include <vector>

#include "comic/EComicMusic.h"
#include "comic/EPremadeStory.h"
#include "comic/StoryStarterPage.h"

struct StoryStarter {
    EPremadeStory story = EPremadeStory::WelcomeToQuillmoor;
    std::string title;  // the cover title in the source language; the localised title is the catalogue's term
    EComicMusic music = EComicMusic::None;
    std::vector<StoryStarterPage> pages;

    std::vector<EComicLayouts> Layouts() const {
        std::vector<EComicLayouts> out;
        for (const auto& p : pages)
            out.push_back(p.layout);
        return out;
    }
};
