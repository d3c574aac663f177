#pragma once
// One entry of the navigation history: a screen and the parameter it was shown with.
#include <any>

#include "screens/EScreen.h"

struct SScreenInfo {
    EScreen mScreenId = EScreen::Screen_MainMenu;
    std::any mScreenParameters;
};
