#pragma once
// Everything that decides how a text looks; a TextLayout is rebuilt only when its style (or box) changes.
#include <string>

#include "platform/engine/Color.h"

namespace graphics {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextStyle {
    std::string text;
    // The Latin face; the plain path adds the Asian fallback face after it.
    std::string font = "Comic Neue";
    float fontSize = 14.0f;  // in the units of the rect the text is drawn in (canvas units)
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    engine::Color color = engine::Color::black();
    // Rich path: <b>, <i>, <color=#RRGGBB[AA]>, <size=N> tags are honoured. Plain path (richText false): the
    // text is shown as written, with the Asian fallback font.
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // Shrinks the font (down to minSize, at most maxSize) until the text fits its rect.
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace graphics
