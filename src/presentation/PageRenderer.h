#pragma once
// Draws a page view off screen, as the app shows it: a copy of the page fitted into a stage of its own, on a
// layer no other camera draws. Pictures (PNG) are filmed by a camera of the stage; printing draws the stage with
// a vector painter. Printing, sharing and checking pages use it.
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Matrix2D.h"
#include "platform/engine/Rect.h"

class ComicPage;

namespace engine {
class GameObject;
}
namespace graphics {
class Painter;
}

class PageRenderer {
public:
    static constexpr int LAYER = 29;
    static constexpr float PLACE = -200000;

    // A copy of the page centred and fitted into a `width` x `height` stage (world units), without the editor's
    // panel number badges; it goes with the stage. The copy shares its pictures with the page.
    class Stage {
    public:
        Stage(ComicPage& page, float width, float height);
        ~Stage();
        Stage(const Stage&) = delete;
        Stage& operator=(const Stage&) = delete;

        engine::GameObject* root() const { return mRoot; }
        engine::GameObject* copy() const { return mCopy; }
        // The stage's rectangle in world units.
        engine::Rect worldRect() const;
        // Draws the stage with `painter`, its rectangle mapped onto `area` of the painter's view space.
        void Draw(graphics::Painter& painter, engine::Rect area) const;

    private:
        engine::GameObject* mRoot = nullptr;
        engine::GameObject* mCopy = nullptr;
    };

    // PNG bytes (RGB) of the page, centred on `background`.
    static std::vector<uint8_t> RenderPng(ComicPage& page, int width, int height, engine::Color background);
};
