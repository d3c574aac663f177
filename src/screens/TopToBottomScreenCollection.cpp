/*
 * Rewinds the one stored enumerator for each walk, so calling ToList during another walk of the
 * same collection disturbs that walk.
 */
#include "screens/TopToBottomScreenCollection.h"

#include "screens/BaseScreen.h"

TopToBottomScreenEnumerator& TopToBottomScreenCollection::GetEnumerator() {
    mEnumerator.Reset();
    return mEnumerator;
}

std::vector<BaseScreen*> TopToBottomScreenCollection::ToList() {
    std::vector<BaseScreen*> out;
    TopToBottomScreenEnumerator& e = GetEnumerator();
    while (e.MoveNext())
        out.push_back(e.Current());
    return out;
}
