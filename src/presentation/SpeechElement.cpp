/*
 * Holds one text for two alternative text components and draws one bubble picture for four tail
 * corners by mirroring it. SetTailPosition and Start apply the tail directly, while LateUpdate
 * catches changes made straight to the public tailPosition or to the bubble's colour. It compares
 * both with the values last shown, so an unchanged bubble costs little.
 */
#include "presentation/SpeechElement.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ReadableInk.h"

void SpeechElement::SetText(const std::string& value) {
    mText = value;
    // Both components get the text, so switching between them later needs no new SetText.
    if (rText)
        rText->SetText(value);
    if (aText)
        aText->SetText(value);
}

void SpeechElement::SetRomanText() {
    if (rText)
        rText->gameObject()->SetActive(true);
    if (aText)
        aText->gameObject()->SetActive(false);
}

void SpeechElement::SetAsainText() {
    if (aText)
        aText->gameObject()->SetActive(true);
    if (rText)
        rText->gameObject()->SetActive(false);
}

void SpeechElement::SetTailPosition(int position) {
    // The second modulo handles negative values: -1 becomes 3, and 5 becomes 1.
    tailPosition = ((position % 4) + 4) % 4;
    if (auto* animator = GetComponent<animation::Animator>();
        animator && animator->hasController() && animator->HasParameter(TAIL_PARAMETER)) {
        animator->SetInteger(TAIL_PARAMETER, tailPosition);
    }
    ApplyTail();
}

void SpeechElement::ApplyTail() {
    // Stores the unwrapped value, because LateUpdate compares it with tailPosition as it stands; a
    // wrapped copy of 6 would never match and would force a new layout every frame.
    mShownTail = tailPosition;
    const bool hasTail = type != Type::Narration;
    const int tail = ((tailPosition % 4) + 4) % 4;
    const bool right = hasTail && (tail == 0 || tail == 1);
    const bool top = hasTail && (tail == 0 || tail == 3);
    // Position 0 flips both axes, 1 only the horizontal, 3 only the vertical, and 2 or a narration
    // box neither.
    if (bubble)
        bubble->transform()->SetLocalScale({right ? -1.0f : 1.0f, top ? -1.0f : 1.0f, 1});
    // The words sit in the round part of the bubble, away from the tail.
    auto place = [&](ui::TextBase* t) {
        auto* rt = t ? t->rectTransform() : nullptr;
        if (!rt)
            return;
        // Inside the oval (or cloud) part of the picture, clear of its outline where it curves.
        if (!hasTail) {
            rt->SetAnchors({0.07f, 0.1f}, {0.93f, 0.9f});
        } else if (top) {
            rt->SetAnchors({0.17f, 0.14f}, {0.83f, 0.66f});
        } else {
            rt->SetAnchors({0.17f, 0.34f}, {0.83f, 0.86f});
        }
        // With no offset and no extra size the text fills exactly its anchor area: 0.17 to 0.83 of
        // a parent 300 wide is 198.
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
    };
    place(rText.get());
    place(aText.get());
}

void SpeechElement::Start() {
    SetText(mText);
    ApplyTail();
}

void SpeechElement::LateUpdate() {
    if (tailPosition != mShownTail)
        ApplyTail();
    // Words stay readable on whatever colour the bubble was given (narration boxes take the comic's colour).
    if (bubble && !(bubble->color() == mShownBubbleColor)) {
        mShownBubbleColor = bubble->color();
        const engine::Color ink = ReadableInk(mShownBubbleColor);
        if (rText)
            rText->SetColor(ink);
        if (aText)
            aText->SetColor(ink);
    }
}

void SpeechElement::RemapReferences(engine::ReferenceMap& map) {
    map(rText);
    map(aText);
    map(bubble);
    engine::Behaviour::RemapReferences(map);
}
