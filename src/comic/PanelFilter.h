#pragma once
// A colour filter of the filter catalogue: the values fed to the panel picture's material, the button label and
// icon, and an optional overlay picture placed over the photo (as a child named "filter").
#include <string>

#include "platform/engine/Color.h"

struct PanelFilter {
    std::string Name;                                              // localisation term of the button label
    std::string UI_Thumbnail;                                      // resource path of the button icon
    bool enabled = false;                                          // offered in the filter drawer
    engine::Color colorAdd = engine::Color::black();               // "_ColorAdd"
    engine::Color colorMultiply = engine::Color::white();          // "_ColorMult"
    engine::Color colorMultiplyGradient = engine::Color::white();  // "_ColorMultGradient"
    float gradientOffset = 0;                                      // "_GradientOffset"
    float gradientPower = 1;                                       // "_GradientPow"
    float vignettePower = 1;                                       // "_VignettePow"
    float vignetteStregth = 0;                                     // "_VignetteStrength"
    std::string overlayTemplate;                                   // resource path of the overlay picture; empty = none
};
