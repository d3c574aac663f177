#pragma once
// Cover thumbnails shown on images of the comic lists: a stored PNG cover made into a sprite of its own, and let go
// (sprite and texture) when the image shows another or none.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"

class CoverSprites {
public:
    // Shows the cover on the image (hiding the image when there is none, or it is no PNG that decodes), after
    // letting go of the picture it showed. Returns whether a cover is shown.
    static bool Show(ui::Image* image, const std::optional<std::vector<uint8_t>>& png, float pixelsPerUnit);
};
