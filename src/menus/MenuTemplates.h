#pragma once
// Registers the templates of the menu screens and popups under their screen template paths ("SCREEN_MainMenu",
// "POPUP_Quit", ...), and the way the desktop shows the camera help page (the support web view with that page).
void RegisterMenuTemplates();
