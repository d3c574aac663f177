#pragma once
// The templates of the take-picture popup, its two green-screen overlays and the background list item.
#include "platform/engine/Transform.h"

class CameraTemplates {
public:
    static constexpr const char* kTakePicture = "POPUP_TakePicture";
    static constexpr const char* kChromaKey = "OVERLAY_ChromaKey";
    static constexpr const char* kBackgroundSelect = "OVERLAY_BackgroundSelect";
    static constexpr const char* kClickSound = "UIClick";

    static void Register();
    // Replaces every text under `root` that holds a "UI/..." term with its text in the current language.
    static void LocalizeTexts(engine::Transform* root);
};
