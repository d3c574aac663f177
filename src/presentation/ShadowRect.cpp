/*
 * Keeps four edge values and writes each one into an anchor of its band, skipping bands that are
 * not set. The left, right and bottom bands also copy one anchor coordinate from the top band, so
 * the setters are not independent. AnimateTo drives all four setters from one timer.
 */
#include "presentation/ShadowRect.h"

#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"

void ShadowRect::SetTop(float value) {
    mTop = value;
    if (shadowTop)
        shadowTop->SetAnchorMin({shadowTop->anchorMin().x, value});
}

void ShadowRect::SetLeft(float value) {
    mLeft = value;
    // The lower anchor comes from the top band, so a new top value reaches this band only if
    // SetTop runs first, as it does in AnimateTo.
    if (shadowLeft)
        shadowLeft->SetAnchorMin({value, shadowTop ? shadowTop->anchorMin().y : shadowLeft->anchorMin().y});
}

void ShadowRect::SetBottom(float value) {
    mBottom = value;
    if (shadowBottom)
        shadowBottom->SetAnchorMax({shadowTop ? shadowTop->anchorMax().x : shadowBottom->anchorMax().x, value});
}

void ShadowRect::SetRight(float value) {
    mRight = value;
    if (shadowRight)
        shadowRight->SetAnchorMax({value, shadowTop ? shadowTop->anchorMax().y : shadowRight->anchorMax().y});
}

engine::Task<> ShadowRect::AnimateTo(float destinationTop, float destinationLeft, float destinationBottom,
                                     float destinationRight, float aTransitionTime) {
    // The setters overwrite the fields, so the blend needs its own copy of the starting values.
    const float startTop = mTop, startLeft = mLeft, startBottom = mBottom, startRight = mRight;
    float t = 0;
    while (true) {
        t += engine::Time::deltaTime();
        // With a time of 1 s and frames of 0.4 s the blend shows 0.4 and 0.8, then ends at 1.2
        // without another write.
        if (t > aTransitionTime)
            break;
        const float k = aTransitionTime > 0 ? t / aTransitionTime : 1;
        SetTop(startTop + (destinationTop - startTop) * k);
        SetLeft(startLeft + (destinationLeft - startLeft) * k);
        SetBottom(startBottom + (destinationBottom - startBottom) * k);
        SetRight(startRight + (destinationRight - startRight) * k);
        co_await engine::NextFrame();
    }
}

void ShadowRect::Start() {
    SetRight(0);
    SetBottom(0);
    SetLeft(0);
    SetTop(0);
}

void ShadowRect::RemapReferences(engine::ReferenceMap& map) {
    map(shadowTop);
    map(shadowLeft);
    map(shadowRight);
    map(shadowBottom);
    engine::Behaviour::RemapReferences(map);
}
