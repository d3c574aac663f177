#pragma once
// A rectangle of a texture drawn as an image: its pivot, its pixels per world unit and a nine-slice border.
#include "platform/engine/Object.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/Texture2D.h"

namespace graphics {

// Widths of the nine-slice border in texture pixels; the centre stretches, corners keep their size.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public engine::Object {
public:
    Sprite() = default;
    Sprite(const Sprite& other) = default;

    // `rect` is in texture pixels with the origin at the bottom-left; `pivot` is normalised (0..1) in it.
    static Sprite* Create(Texture2D* texture, engine::Rect rect, engine::Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});

    Texture2D* texture() const { return mTexture.get(); }
    engine::Rect rect() const { return mRect; }
    // Pivot in pixels from the rect's bottom-left corner, and normalised.
    engine::Vector2 pivot() const { return {mPivot.x * mRect.width, mPivot.y * mRect.height}; }
    engine::Vector2 normalizedPivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    SpriteBorder border() const { return mBorder; }
    bool hasBorder() const { return !mBorder.IsZero(); }
    // Size in world units (rect / pixels per unit).
    engine::Vector2 size() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }

private:
    engine::Ref<Texture2D> mTexture;
    engine::Rect mRect;
    engine::Vector2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = 100.0f;
    SpriteBorder mBorder;
};

}  // namespace graphics
