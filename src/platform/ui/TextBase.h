#pragma once
// What the two text components share: the text, font, size, alignment, colour and wrapping, laid out by a
// cached pango layout and drawn in the rect. They differ only in the text path: the rich text honours
// <b>, <i>, <color> and <size> tags in the comic font; the plain text shows the text as written, with the
// Asian fallback font after the Latin one.
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/TextAnchor.h"

namespace ui {

class TextBase : public Graphic, public ILayoutElement {
public:
    TextBase() { m_Color = engine::Color::black(); }
    TextBase(const TextBase& other) = default;

    const std::string& text() const { return mStyle.text; }
    virtual void SetText(std::string value) { mStyle.text = std::move(value); }
    float fontSize() const { return mStyle.fontSize; }
    void SetFontSize(float size) { mStyle.fontSize = size; }
    TextAnchor alignment() const { return mStyle.alignment; }
    void SetAlignment(TextAnchor a) { mStyle.alignment = a; }
    const std::string& font() const { return mStyle.font; }
    void SetFont(std::string family) { mStyle.font = std::move(family); }
    bool bold() const { return mStyle.bold; }
    void SetBold(bool b) { mStyle.bold = b; }
    void SetWrapping(graphics::HorizontalWrapMode h, graphics::VerticalWrapMode v) {
        mStyle.horizontalOverflow = h;
        mStyle.verticalOverflow = v;
    }
    void SetBestFit(bool on, float minSize, float maxSize) {
        mStyle.bestFit = on;
        mStyle.minSize = minSize;
        mStyle.maxSize = maxSize;
    }
    bool richText() const { return mStyle.richText; }

    // Draws a caret before this byte of the shown text (-1: none); input fields use it.
    void SetCaret(int byteIndex) { mCaret = byteIndex; }
    int caret() const { return mCaret; }
    // The text as shown (rich tags removed).
    const std::string& visibleText();

    float preferredWidth() const override;
    float preferredHeight() const override;
    void OnDraw(graphics::Painter& painter) override;

protected:
    void SetRichText(bool rich) { mStyle.richText = rich; }
    graphics::TextStyle Style() const;
    // The layout, brought up to date for the current style and rect.
    graphics::TextLayout& Layout();

private:
    graphics::TextStyle mStyle;
    graphics::TextLayout mLayout;
    int mCaret = -1;
    // Preferred sizes of the last measured style and width (layout asks for them every rebuild).
    struct Measure {
        graphics::TextStyle style;
        float boxWidth = -1;
        float width = -1;
        float height = -1;
    };
    mutable Measure mMeasure;
};

}  // namespace ui
