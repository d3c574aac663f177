#pragma once
// A page's thumbnail: a picture-only copy of the page placed before an off-screen camera that alone sees its layer,
// then drawn, read back and encoded as PNG.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/graphics/Camera.h"

class ComicPage;

namespace PageThumbnail {

// Places a copy of `page` at the middle of `container`, scaled by `scale`, that shows what the reader shows: no
// panel numbers, no frame effects, no camera hints, and that neither plays nor takes the comic view over.
engine::GameObject* PlaceCopy(ComicPage& page, engine::Transform* container, float scale);
// Keeps every camera but `camera` from drawing `layer`.
void SeenOnlyBy(const graphics::Camera& camera, int layer);
// Draws `camera` and reads back the rectangle `width` x `height` whose lower edge is at `bottom`, as PNG.
std::vector<uint8_t> Read(graphics::Camera& camera, int width, int height, int bottom);
// Removes the copies in `container`, letting go of the pictures they share with the comic view first.
void ClearCopies(engine::Transform* container);

}  // namespace PageThumbnail
