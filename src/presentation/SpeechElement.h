#pragma once
// One text bubble on a panel: speech, thought or narration. It shows its text in the rich-text component, or in
// the plain-text one for languages that need the Asian font, and draws its tail at one of four corners.
//
// Tail positions go round the bubble clockwise from the default: 2 bottom-left, 3 top-left, 0 top-right,
// 1 bottom-right. The bubble picture ("IMG_Bubble") is drawn with its tail bottom-left and mirrored for the
// others; the text keeps to the part of the bubble away from the tail. Narration boxes have no tail.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextBase.h"

class SpeechElement : public engine::Behaviour {
public:
    enum class Type { Speech = 0, Thought = 1, Narration = 2 };
    // The animator integer through which the editor may drive the tail.
    static constexpr const char* TAIL_PARAMETER = "TailPosition";

    Type type = Type::Speech;
    engine::Ref<ui::TextBase> rText;  // rich text in the comic font
    engine::Ref<ui::TextBase> aText;  // plain text with the Asian fallback font
    engine::Ref<ui::Image> bubble;    // "IMG_Bubble"
    int tailPosition = 2;

    const std::string& text() const { return mText; }
    void SetText(const std::string& value);
    void SetRomanText();
    void SetAsainText();
    // Stores the tail position (wrapped into 0..3) and shows it.
    void SetTailPosition(int position);
    // Shows `tailPosition` on the picture and places the text beside it.
    void ApplyTail();

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    std::string mText = " ";
    int mShownTail = -1;
    engine::Color mShownBubbleColor{-1, -1, -1, -1};
};
