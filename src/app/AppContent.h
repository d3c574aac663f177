#pragma once
// Everything the app registers with the engine before its first frame: the three scenes ("Launch", "Main",
// "Title"), the resource templates, the asset loaders and the analytics set-up. The entry point calls
// RegisterAppContent() once and then loads "Launch".
//
// Screens are found by template path: the screen id with its kind prefix in capitals ("Screen_MainMenu" ->
// "SCREEN_MainMenu", "Popup_Quit" -> "POPUP_Quit", "Overlay_ChromaKey" -> "OVERLAY_ChromaKey"). A screen whose
// template is registered before the main scene is built gets it in the screen map; the others stay empty.
#include <string>

#include "screens/EScreen.h"
#include "screens/EScreenLayers.h"

void RegisterAppContent();
// The parts of it, for tests that want only some.
void RegisterAppScenes();
void RegisterAppTemplates();

// The template path of a screen, and the layer it is always placed on.
std::string ScreenTemplatePath(EScreen aScreenId);
EScreenLayers ScreenDefaultLayer(EScreen aScreenId);
