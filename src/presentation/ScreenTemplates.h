#pragma once
// The templates of the comic list, the story choice, the reader, the preview and their popups: "SCREEN_MyStories",
// "SCREEN_SelectStory", "SCREEN_ReadComic", "SCREEN_Animation", "SCREEN_Backdrop", "POPUP_Preview",
// "POPUP_SaveComic", "POPUP_SaveFailed", "POPUP_DeleteComic" and "POPUP_Music".
class ScreenTemplates {
public:
    static void Register();
};
