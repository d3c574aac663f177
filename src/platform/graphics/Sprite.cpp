/*
 * Builds sprites over an existing texture after checking every argument, so a refused call throws
 * before any object is created. The sprite takes the texture's name and refers to the texture
 * without copying pixels.
 */
#include "platform/graphics/Sprite.h"

#include <stdexcept>

namespace graphics {

Sprite* Sprite::Create(Texture2D* texture, engine::Rect rect, engine::Vector2 pivot, float pixelsPerUnit,
                       SpriteBorder border) {
    if (!engine::IsAlive(texture))
        throw std::invalid_argument("Sprite::Create: the texture is null or destroyed");
    if (pixelsPerUnit <= 0)
        throw std::invalid_argument("Sprite::Create: pixelsPerUnit must be positive");
    // The 0.001 tolerance absorbs float rounding in computed rectangles: on a 256-wide texture a
    // right edge of 256.0005 passes and 256.01 throws.
    if (rect.x < 0 || rect.y < 0 || rect.xMax() > texture->width() + 0.001f ||
        rect.yMax() > texture->height() + 0.001f || rect.width <= 0 || rect.height <= 0) {
        throw std::invalid_argument("Sprite::Create: the rectangle lies outside the texture '" + texture->name +
                                    "'; pass a rectangle within 0,0 .. width,height");
    }
    Sprite* s = engine::Object::New<Sprite>();
    s->name = texture->name;
    s->mTexture = texture;
    s->mRect = rect;
    s->mPivot = pivot;
    s->mPixelsPerUnit = pixelsPerUnit;
    s->mBorder = border;
    return s;
}

}  // namespace graphics
