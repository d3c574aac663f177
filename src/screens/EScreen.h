/*
 * Names what can be shown by a fixed number, which a screen receives through BaseScreen::Init and
 * a history entry keeps in SScreenInfo.
 */
#pragma once
// Identifiers of every screen, popup and overlay the screen manager can show.
#include <cstdint>

#include "platform/engine/Enum.h"

// There is no "none" value: 0 is Screen_MainMenu, also the default in BaseScreen and SScreenInfo,
// so an id left unset reads as the main menu. An EnumMapper keyed by this enumeration drops the
// entry of a removed id on loading and gives a new id an empty value.
QCM_ENUM(EScreen, int32_t, Screen_MainMenu = 0, Screen_Options = 1, Screen_UnlockReward = 2, Screen_Backdrop = 3,
         Screen_SelectStory = 10, Screen_EditLayout = 11, Screen_MyStories = 12, Screen_EditComic = 22,
         Screen_Rendering = 30, Screen_Animation = 31, Screen_EULA = 32, Screen_PrivacyPolicy = 33,
         Screen_ReadComic = 34, Screen_UnlockGallery = 35, Popup_DeleteComic = 40, Popup_ItemLocked = 41,
         Popup_ScanReward = 42, Popup_TakePicture = 43, Popup_Music = 44, Popup_EditPanel = 45, Popup_FTUEHome = 46,
         Popup_Preview = 47, Popup_RenderingCanvas = 48, Popup_FTUEScan = 49, Popup_FTUEEditComic = 50,
         Popup_FTUEEditPanel = 51, Popup_Support = 52, Popup_Quit = 53, Popup_CameraRequired = 54,
         Popup_SupportWebView = 55, Popup_SaveComic = 56, Popup_GrindUnlock = 57, Popup_GrindAvailable = 58,
         Popup_DeleteLayout = 59, Popup_FTUEMyComic = 60, Popup_SaveFailed = 61, Popup_PrintComic = 62,
         Popup_PictureBrowser = 63, Popup_RecentlyDeleted = 64, Popup_RecoverComic = 65, Overlay_ChromaKey = 70,
         Overlay_BackgroundSelect = 71, Screen_TestScene = 99)
