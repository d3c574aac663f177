/*
 * Turns the stored style into a laid-out text, its preferred sizes and its drawing. Reads of the
 * shown text and drawing go through one kept layout, updated first with the current style and rect
 * size, so setters only store values. The preferred sizes are measured on throwaway layouts and
 * cached by style and box width.
 */
#include "platform/ui/TextBase.h"

#include "platform/graphics/Painter.h"
#include "platform/ui/RectTransform.h"

namespace ui {

graphics::TextStyle TextBase::Style() const {
    graphics::TextStyle s = mStyle;
    s.color = drawColor();
    return s;
}

graphics::TextLayout& TextBase::Layout() {
    RectTransform* rt = rectTransform();
    mLayout.Update(Style(), rt ? rt->rect().size() : engine::Vector2{});
    return mLayout;
}

const std::string& TextBase::visibleText() {
    return Layout().visibleText();
}

float TextBase::preferredWidth() const {
    graphics::TextStyle s = Style();
    // A negative width means not measured yet. A new measurement also resets the height to -1, so
    // preferredHeight measures again.
    if (mMeasure.width < 0 || !(mMeasure.style == s)) {
        graphics::TextLayout probe;
        mMeasure = {s, -1, probe.PreferredWidth(s), -1};
    }
    return mMeasure.width;
}

float TextBase::preferredHeight() const {
    graphics::TextStyle s = Style();
    RectTransform* rt = rectTransform();
    float boxWidth = rt ? rt->rect().width : 0.0f;
    if (mMeasure.height < 0 || mMeasure.boxWidth != boxWidth || !(mMeasure.style == s)) {
        graphics::TextLayout probe;
        // The cached width survives a change of box width alone: going from 300 to 400 with the
        // same style remeasures only the height.
        float width = mMeasure.style == s ? mMeasure.width : -1;
        mMeasure = {s, boxWidth, width, probe.PreferredHeight(s, boxWidth)};
    }
    return mMeasure.height;
}

void TextBase::OnDraw(graphics::Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    engine::Rect r = rt->rect();
    graphics::TextStyle style = Style();
    if (style.color.a > 0 && !style.text.empty()) {
        mLayout.Update(style, r.size());
        painter.DrawText(mLayout, r);
    }
    // Outside the text check, so an empty field still shows its caret.
    if (mCaret >= 0) {
        mLayout.Update(style, r.size());
        engine::Rect c = mLayout.CursorRect(mCaret);
        // Layout boxes run y down from the top-left corner; the rect runs y up.
        float width = std::max(2.0f, style.fontSize * 0.08f);
        // With the rect's top at 100 and a cursor box at y 10, height 40, the caret's bottom is at
        // 50.
        engine::Rect caret(r.xMin() + c.x, r.yMax() - c.y - c.height, width, c.height > 0 ? c.height : style.fontSize);
        engine::Color cc = style.color;
        cc.a = 1;
        painter.FillRect(caret, cc);
    }
}

}  // namespace ui
