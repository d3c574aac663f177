#pragma once
// A colour set of the colour catalogue: the comic's main colour (cover frame and backgrounds) and its secondary
// colour (subtitle frame and narration bubbles).
#include <string>

#include "platform/engine/Color.h"

struct ColorSet {
    engine::Color mainColor = engine::Color::white();
    engine::Color secondaryColor = engine::Color::white();
    std::string name;  // designer's name of the set
};
