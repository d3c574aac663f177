#pragma once
// The template of "My Pictures", the picture browser over the take-picture popup, with its tile.
class PictureBrowserTemplates {
public:
    static constexpr const char* kPictureBrowser = "POPUP_PictureBrowser";

    static void Register();
};
