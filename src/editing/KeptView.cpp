/*
 * Parks views under one shared inactive holder and lists their keepers oldest first, so that
 * keeping one more can push out the oldest.
 */
#include "editing/KeptView.h"

#include <algorithm>
#include <deque>

#include "platform/engine/Transform.h"

namespace {

// The kept views, the latest last. Never destroyed: steps that outlive the end of main still let their views go.
std::deque<KeptView*>& Kept() {
    static auto* kept = new std::deque<KeptView*>();
    return *kept;
}

engine::Transform* Holder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("PNL_KeptViews");
        holder->SetActive(false);
    }
    return holder->transform();
}

}  // namespace

void KeptView::Keep(engine::GameObject* view, LetGo letGo) {
    // Also takes this keeper off the list, so it is never listed twice.
    Release();
    if (!view)
        return;
    view->transform()->SetParent(Holder(), false);
    mView = view;
    mLetGo = letGo;
    std::deque<KeptView*>& kept = Kept();
    kept.push_back(this);
    // With LIMIT 3, a fourth keeper releases the first; Release unlists it, which ends the loop.
    while (kept.size() > LIMIT)
        kept.front()->Release();
}

engine::GameObject* KeptView::Take() {
    std::erase(Kept(), this);
    engine::GameObject* view = mView.get();
    mView = nullptr;
    return view;
}

void KeptView::Release() {
    // Unlisted and emptied before the callback runs, so a repeated Release does nothing.
    engine::GameObject* view = Take();
    if (view && mLetGo)
        mLetGo(view);
}
