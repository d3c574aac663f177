/*
 * Counts a child index down from the child count, stepping before it reads: three children give 2,
 * 1, 0. Reset must come before a new walk, since a finished index stays below zero and yields
 * nothing more.
 */
#include "screens/TopToBottomScreenEnumerator.h"

#include "screens/BaseScreen.h"

void TopToBottomScreenEnumerator::Reset() {
    mCurrentIndex = mParent ? mParent->childCount() : 0;
    mCurrentScreen = nullptr;
}

bool TopToBottomScreenEnumerator::MoveNext() {
    engine::Transform* parent = mParent.get();
    if (!parent)
        return false;
    --mCurrentIndex;
    if (mCurrentIndex < 0 || mCurrentIndex >= parent->childCount()) {
        mCurrentScreen = nullptr;
        return false;
    }
    BaseScreen* screen = parent->GetChild(mCurrentIndex)->gameObject()->GetComponent<BaseScreen>();
    mCurrentScreen = screen;
    if (!screen)
        mCurrentIndex = -1;  // the walk ends at the first child without a screen
    return screen != nullptr;
}
