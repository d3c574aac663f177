#pragma once
// A laid-out text: a cached pango layout for a TextStyle and a box size, rebuilt only when either changes.
// Components keep one by value (copies start with an empty cache) and hand it to Painter::DrawText.
// Coordinates here are in the box's units with the origin at the box's top-left corner and y down, as the
// text flows; Painter converts to its y-up space.
#include <memory>
#include <string>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/graphics/TextStyle.h"

typedef struct _PangoLayout PangoLayout;

namespace graphics {

class TextLayout {
public:
    TextLayout();
    TextLayout(const TextLayout& other);
    TextLayout& operator=(const TextLayout& other);
    ~TextLayout();

    // Sets style and box; returns true when the layout had to be rebuilt.
    bool Update(const TextStyle& style, engine::Vector2 boxSize);
    const TextStyle& style() const { return mStyle; }
    engine::Vector2 boxSize() const { return mBox; }

    // Size of the laid-out text (after wrapping to the box width when wrapping is on).
    engine::Vector2 size();
    // Width of the text on one line, and height when wrapped to `width` (layout helpers use these).
    float PreferredWidth(const TextStyle& style);
    float PreferredHeight(const TextStyle& style, float width);
    // The font size actually used (best fit may shrink it).
    float fontSize() const { return mUsedSize; }
    int lineCount();
    // Where the laid-out text starts inside the box (alignment applied), y down.
    engine::Vector2 origin();
    // Caret rectangle for a byte index into the visible text, in box coordinates (y down).
    engine::Rect CursorRect(int byteIndex);
    // Byte index of the character nearest a box point (y down).
    int IndexAt(engine::Vector2 point);
    // The text as displayed (rich tags removed), whose byte indices CursorRect and IndexAt use.
    const std::string& visibleText();

    // How many times a layout was built (tests check the cache).
    int buildCount() const { return mBuilds; }
    PangoLayout* pango();

private:
    void EnsureBuilt();
    void Build(float fontSize);
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    TextStyle mStyle;
    engine::Vector2 mBox;
    float mUsedSize = 0;
    engine::Vector2 mOrigin;
    bool mDirty = true;
    int mBuilds = 0;
};

}  // namespace graphics
