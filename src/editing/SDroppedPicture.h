#pragma once
// A picture file dropped on the window and the panel it goes into; the edit-comic screen opens the take-picture
// popup with it, which then starts from the picture instead of the camera.
#include <filesystem>

#include "platform/engine/Ref.h"
#include "presentation/ComicPanel.h"

struct SDroppedPicture {
    engine::Ref<ComicPanel> panel;
    std::filesystem::path file;
};
