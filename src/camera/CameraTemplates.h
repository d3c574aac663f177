#pragma once
// The templates of the take-picture popup, its two green-screen overlays and the background list item.
#include "platform/engine/Color.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"

class MessageBanner;

class CameraTemplates {
public:
    static constexpr const char* kTakePicture = "POPUP_TakePicture";
    static constexpr const char* kChromaKey = "OVERLAY_ChromaKey";
    static constexpr const char* kBackgroundSelect = "OVERLAY_BackgroundSelect";
    static constexpr const char* kClickSound = "UIClick";

    static void Register();
    // A message strip ("PNL_Message", hidden) of the given width at a position above the bottom of `parent`.
    static MessageBanner* Message(engine::Transform* parent, engine::Vector2 position, float width);
};
