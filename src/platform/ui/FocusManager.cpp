/*
 * Keeps one control in the current screen as the keyboard focus, moves it with Tab and the arrows,
 * presses it with Enter or Space and marks it with a ring. Navigate drives a frame: it refreshes
 * the roots and repairs the focus, takes over a selection made outside, reads the keys, then looks
 * for newly revealed controls and places the ring. That order matters, because the key steps
 * search the root list that the first step has just rebuilt. Focus records each chosen control per
 * root, so that a root that returns can get its focus back. Two flags steer the rest: mKeyboard
 * lets the ring show, and mSettled stops the focus from following the start of the screen.
 */
#include "platform/ui/FocusManager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EnabledComponent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace ui {

namespace {

using engine::Input;
using engine::KeyCode;
using Direction = FocusNavigation::Direction;

// Common to all managers: the enabled ones in the order they were enabled, and the optional
// provider that replaces the scan of canvases in CurrentRoots.
struct Shared {
    std::vector<engine::Ref<FocusManager>> managers;
    FocusManager::ScopeProvider provider;
};

Shared& State() {
    // Both statics are set up on the first call, so the hook is registered once; the comma
    // expression only gives that call a value to store. The hook empties the list and drops the
    // provider, so neither carries over a world reset.
    static Shared s;
    static bool hooked = (engine::World::AddResetHook([] { s = Shared{}; }), true);
    (void)hooked;
    return s;
}

// Above every screen, popup and the on-screen keyboard.
constexpr int kRingSortingOrder = 32767;
// At least this share of a control must be in sight for it to take the focus.
constexpr float kVisibleShare = 0.5f;
// A colour this faint shows nothing.
constexpr float kInvisibleAlpha = 0.01f;

// Climbs to the top and overwrites the result at each canvas, so the outermost one wins. Null
// means no canvas at all, or a disabled one anywhere on the way up.
const Canvas* RootCanvasOf(const engine::Transform* t) {
    const Canvas* root = nullptr;
    for (; t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            if (!c->enabled())
                return nullptr;  // a switched-off canvas shows nothing below it
            root = c;
        }
    }
    return root;
}

// Empty when the transform is null, is not a RectTransform or has no usable root canvas. A
// screen-space overlay canvas is projected without a camera.
std::optional<engine::Rect> ScreenRectOf(const engine::Transform* t) {
    auto* rt = dynamic_cast<const RectTransform*>(t);
    const Canvas* root = RootCanvasOf(t);
    if (!rt || !root)
        return std::nullopt;
    const graphics::Camera* camera =
        root->renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.get();
    // The box starts inside out, so the first corner replaces all four limits and the later ones
    // can only widen it.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const engine::Vector3& corner : rt->GetWorldCorners()) {
        const engine::Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    // Rects that do not meet give a size of zero, never a negative one: spans 0..10 and 20..30
    // yield x0 = 20 and x1 = 10, and x1 is raised to 20. Without that, rects apart on both axes
    // would have two negative sides, and Area would multiply them into a positive number.
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

float Area(const engine::Rect& r) {
    return r.width * r.height;
}

// Whether the control or something inside it draws a colour that can be seen.
bool ShowsSomething(const Selectable* s) {
    for (Graphic* g : s->gameObject()->GetComponentsInChildren<Graphic>()) {
        if (g->isActiveAndEnabled() && g->drawColor().a > kInvisibleAlpha)
            return true;
    }
    return false;
}

// A scroll view without a viewport counts with its own rect. The result may be null, which
// ScreenRectOf answers with an empty value.
const RectTransform* ViewOf(const ScrollRect* scroll) {
    return scroll->viewport ? scroll->viewport.get() : dynamic_cast<const RectTransform*>(scroll->transform());
}

// The scroll view around the control that follows the focus, if any (the innermost).
const ScrollRect* FollowingScroll(const Selectable* s) {
    for (const engine::Transform* t = s->transform()->parent(); t; t = t->parent()) {
        auto* scroll = EnabledComponent<ScrollRect>(t->gameObject());
        if (scroll && scroll->followFocus && (scroll->horizontal || scroll->vertical))
            return scroll;
    }
    return nullptr;
}

// Where a control stands in reading order: the controls of a scroll view read together, in the view's place and
// in their own order (that of the view's content), wherever the view is scrolled to.
engine::Rect ReadingRect(const Selectable* s) {
    if (const ScrollRect* scroll = FollowingScroll(s)) {
        if (auto view = ScreenRectOf(ViewOf(scroll)))
            return *view;
    }
    // The control must have a screen rect, or this dereference is invalid. Callers pass controls
    // that have gone through IsFocusable, which checks for one.
    return *ScreenRectOf(s->transform());
}

// The root counts as below itself, so a control sitting directly on a root object belongs to that
// root.
bool IsBelow(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root)
            return true;
    }
    return false;
}

// Whether enough of the control is in sight: on the screen and inside every mask above it. Masks inside a scroll
// view that follows the focus do not count, since the view scrolls the control into sight; its viewport does.
bool InSight(const Selectable* s, const engine::Rect& rect) {
    const engine::Vector2 screen = Input::screenSize();
    // The subject is what has to be visible and the clip is what is left of the screen for it.
    // Both start with the control and change as the walk climbs through its ancestors.
    engine::Rect subject = rect;
    engine::Rect clip{0, 0, screen.x, screen.y};
    for (const engine::Transform* t = s->transform()->parent(); t; t = t->parent()) {
        const engine::GameObject* go = t->gameObject();
        if (auto* scroll = EnabledComponent<ScrollRect>(go);
            scroll && scroll->followFocus && (scroll->horizontal || scroll->vertical)) {
            if (auto viewRect = ScreenRectOf(ViewOf(scroll))) {
                // From here on the viewport stands in for the control, and the clip starts again
                // from the full screen, which forgets the masks found further in. Masks above the
                // view still cut the viewport, so a view that is itself hidden gives its controls
                // no focus.
                subject = *viewRect;
                clip = {0, 0, screen.x, screen.y};
                continue;
            }
        }
        if (EnabledComponent<Mask>(go) || EnabledComponent<RectMask2D>(go)) {
            if (auto r = ScreenRectOf(t))
                clip = Intersect(clip, *r);
        }
    }
    // The on-screen keyboard covers what lies below its top edge.
    if (const OnScreenKeyboard* keyboard = OnScreenKeyboard::shown();
        keyboard && !IsBelow(s->transform(), keyboard->transform())) {
        // Raises the lower edge of the clip to the top of the keyboard. The inner max keeps the
        // rect from turning over when the clip lies wholly below that edge; it then has no height.
        // Controls of the keyboard itself are exempt, since they would otherwise all count as
        // covered.
        const float top = keyboard->screenTop();
        clip = Intersect(clip, engine::Rect::MinMaxRect(clip.xMin(), top, clip.xMax(), std::max(top, clip.yMax())));
    }
    const float area = Area(subject);
    // A subject of 200 by 50 has an area of 10000 and needs 5000 of it inside the clip. The test
    // for more than 1 keeps out collapsed rects, for which 0 >= 0 would pass.
    return area > 1 && Area(Intersect(subject, clip)) >= area * kVisibleShare;
}

// The names from below `root` down to `t`, as Transform::Find takes them.
std::string PathBelow(const engine::Transform* t, const engine::Transform* root) {
    // Built from the bottom up by putting each parent in front: a Button in a Panel under the root
    // gives "Panel/Button". The root's own name is left out, so the path also fits another
    // instance of that root.
    std::string path;
    for (; t && t != root; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

bool Contains(const std::vector<engine::Ref<Selectable>>& list, const Selectable* s) {
    return std::any_of(list.begin(), list.end(), [s](const auto& r) { return r.get() == s; });
}

// Counts input that starts in this frame: a mouse button going down, wheel movement or a touch
// that begins. A held button or a mouse that merely moves does not, so the ring stays while the
// pointer drifts.
bool PointerPressed() {
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2) ||
        Input::mouseScrollDelta() != engine::Vector2{})
        return true;
    return std::any_of(Input::touches().begin(), Input::touches().end(),
                       [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
}

}  // namespace

FocusManager* FocusManager::current() {
    auto& list = State().managers;
    // References to destroyed managers are dropped first, so the last entry is alive. It is the
    // one enabled most recently; when it is disabled, the one enabled before it takes over.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    return list.empty() ? nullptr : list.back().get();
}

void FocusManager::SetScopeProvider(ScopeProvider provider) {
    State().provider = std::move(provider);
}

// Builds the ring under this object on an overlay canvas of its own, so that its drawing order
// does not depend on the screen it marks. The image is stretched over the whole holder.
void FocusManager::Awake() {
    engine::GameObject* holder = engine::GameObject::CreateWith<RectTransform>("PNL_FocusRing", transform());
    auto* canvas = holder->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = "Top";
    canvas->sortingOrder = kRingSortingOrder;
    engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>("IMG_FocusRing", holder->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* ring = go->AddComponent<FocusRing>();
    // The ring lies above everything else, so as a raycast target it would take pointer hits meant
    // for the controls beneath it.
    ring->SetRaycastTarget(false);
    mRing = ring;
}

void FocusManager::OnEnable() {
    auto& list = State().managers;
    engine::Ref<FocusManager> self(this);
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.push_back(self);
}

void FocusManager::OnDisable() {
    auto& list = State().managers;
    list.erase(std::remove(list.begin(), list.end(), engine::Ref<FocusManager>(this)), list.end());
    if (FocusRing* ring = mRing.get())
        ring->SetTarget(std::nullopt, 1);
}

// Both parts are needed: a pointer press clears mKeyboard but leaves mFocused, so the ring
// vanishes while its place is kept for the next key.
bool FocusManager::ringShown() const {
    return mKeyboard && mFocused;
}

std::optional<engine::Rect> FocusManager::ScreenRect(const Selectable* selectable) {
    return selectable ? ScreenRectOf(selectable->transform()) : std::nullopt;
}

std::optional<engine::Rect> FocusManager::ScreenRect(const engine::Transform* rect) {
    return rect ? ScreenRectOf(rect) : std::nullopt;
}

// Accepts null. A true result also guarantees that ScreenRect has a value, which ReadingRect,
// NearestTo, Arrow and UpdateRing rely on when they dereference it. Being scrolled out of a view
// that follows the focus does not disqualify a control, but being covered or masked by more than
// half does.
bool FocusManager::IsFocusable(const Selectable* s) {
    if (!s || !s->IsAlive() || !s->isActiveAndEnabled() || !s->IsInteractable())
        return false;
    if (CanvasGroup::CombinedAlpha(s->gameObject()) <= kInvisibleAlpha || !ShowsSomething(s))
        return false;
    const auto rect = ScreenRect(s);
    return rect && InSight(s, *rect);
}

// The search goes upwards from the focused control, so a keeper component on the root of a
// keyboard covers all its keys.
bool FocusManager::FocusOnSelectionKeeper() {
    FocusManager* manager = current();
    Selectable* s = manager ? manager->focused() : nullptr;
    return s && ExecuteEvents::GetEventHandler<ISelectionKeeper>(s->gameObject()) != nullptr;
}

bool FocusManager::HasFocus() {
    FocusManager* manager = current();
    return manager && manager->focused();
}

std::vector<FocusRoot> FocusManager::CurrentRoots() const {
    std::vector<FocusRoot> roots;
    // The ring's own canvas has to stay out of the scan, or it would be listed as a root on top of
    // the others.
    const engine::GameObject* ringHolder = mRing ? mRing->transform()->parent()->gameObject() : nullptr;
    if (State().provider) {
        roots = State().provider();
    } else {
        std::vector<Canvas*> canvases;
        for (Canvas* c : Canvas::AllCanvases()) {
            if (c->isActiveAndEnabled() && c->isRootCanvas() && c->gameObject() != ringHolder)
                canvases.push_back(c);
        }
        // Top-most canvas first, by layer and then by order within the layer. UpdateScope gives
        // the focus to the first suitable root, so this order decides which screen gets it. The
        // stable sort leaves canvases that tie in the order AllCanvases lists them.
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingLayerIndex() != b->sortingLayerIndex())
                return a->sortingLayerIndex() > b->sortingLayerIndex();
            return a->sortingOrder > b->sortingOrder;
        });
        for (Canvas* c : canvases)
            roots.push_back({c->transform(), {}, {}, true, {}});
    }
    // Parts that type without taking the selection (the on-screen keyboard) join whatever is current, but never
    // draw the focus to themselves.
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas() ||
            !ExecuteEvents::CanHandle<ISelectionKeeper>(c->gameObject()))
            continue;
        // A keeper canvas may already be listed by the scan or the provider. It is taken out and
        // added again at the end with takesFocus off, so it appears once and UpdateScope passes
        // over it when it picks a root to focus.
        auto same = [c](const FocusRoot& r) { return r.root.get() == c->transform(); };
        roots.erase(std::remove_if(roots.begin(), roots.end(), same), roots.end());
        roots.push_back({c->transform(), {}, {}, false, {}});
    }
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](const FocusRoot& r) { return !r.root; }), roots.end());
    return roots;
}

// The first root in list order wins when roots are nested. The pointer leads into mRoots, so it
// must not be kept past the next UpdateScope, which replaces that list.
const FocusRoot* FocusManager::RootOf(const Selectable* s) const {
    if (!s)
        return nullptr;
    for (const FocusRoot& r : mRoots) {
        if (r.root && IsBelow(s->transform(), r.root.get()))
            return &r;
    }
    return nullptr;
}

bool FocusManager::InScope(const Selectable* s) const {
    return RootOf(s) != nullptr;
}

std::vector<Selectable*> FocusManager::Focusables(const FocusRoot& root) const {
    std::vector<Selectable*> out;
    if (!root.root)
        return out;
    for (Selectable* s : root.root->gameObject()->GetComponentsInChildren<Selectable>()) {
        if (IsFocusable(s))
            out.push_back(s);
    }
    return out;
}

std::vector<Selectable*> FocusManager::FocusOrder() const {
    std::vector<Selectable*> all;
    for (const FocusRoot& r : mRoots) {
        for (Selectable* s : Focusables(r)) {
            // Roots may lie inside one another, and a control found through two of them must still
            // be one stop for Tab.
            if (std::find(all.begin(), all.end(), s) == all.end())
                all.push_back(s);
        }
    }
    std::vector<engine::Rect> rects;
    rects.reserve(all.size());
    for (Selectable* s : all)
        rects.push_back(ReadingRect(s));
    std::vector<Selectable*> ordered;
    ordered.reserve(all.size());
    // ReadingOrder returns indices into the rects, so rects and controls have to be kept in the
    // same order.
    for (size_t i : FocusNavigation::ReadingOrder(rects))
        ordered.push_back(all[i]);
    return ordered;
}

// Prefers the root's named first control, then the first in reading order that is not to be
// avoided, then the first avoided one. With A, B and C in order and A avoided the answer is B;
// with all three avoided it is A. Null when nothing in the root can take the focus.
Selectable* FocusManager::StartOf(const FocusRoot& root) const {
    if (IsFocusable(root.first.get()))
        return root.first.get();
    std::vector<Selectable*> own = Focusables(root);
    std::vector<engine::Rect> rects;
    for (Selectable* s : own)
        rects.push_back(ReadingRect(s));
    Selectable* fallback = nullptr;
    for (size_t i : FocusNavigation::ReadingOrder(rects)) {
        if (!root.avoid || !root.avoid(own[i]))
            return own[i];
        if (!fallback)
            fallback = own[i];
    }
    return fallback;
}

// Looks for an entry of this very root first. Failing that, a root with a key can use what an
// earlier instance left behind: the stored path is looked up in the new instance. Either way the
// control must be focusable now, otherwise the caller falls back to StartOf.
Selectable* FocusManager::Remembered(const FocusRoot& root) const {
    for (const Memory& m : mMemory) {
        if (m.root.get() == root.root.get() && IsFocusable(m.focused.get()))
            return m.focused.get();
    }
    if (root.key.empty())
        return nullptr;
    for (const Memory& m : mMemory) {
        if (m.key != root.key)
            continue;
        engine::Transform* t = root.root->Find(m.path);
        auto* s = t ? t->gameObject()->GetComponent<Selectable>() : nullptr;
        return IsFocusable(s) ? s : nullptr;
    }
    return nullptr;
}

// Sets the focus and records it for the control's root. Null clears the focus but leaves the
// memory alone. With byKey the control is also selected in the event system and scrolled into
// sight; without it the selection stays as it is, so a focus set by the screen takes nothing from
// a field in use.
void FocusManager::Focus(Selectable* target, bool byKey) {
    mFocused = target;
    if (!target)
        return;
    if (const FocusRoot* root = RootOf(target)) {
        // Older entries for the same root or the same key go first. This leaves one entry per root
        // and key, so the first match in Remembered is the latest focus.
        mMemory.erase(std::remove_if(mMemory.begin(), mMemory.end(),
                                     [&](const Memory& m) {
                                         return m.root.get() == root->root.get() ||
                                                (!root->key.empty() && m.key == root->key);
                                     }),
                      mMemory.end());
        mMemory.push_back({root->root, mFocused, root->key, PathBelow(target->transform(), root->root.get())});
    }
    if (!byKey)
        return;
    // Selecting may run handlers that destroy the control, so a reference is checked before the
    // target is touched again.
    engine::Ref<Selectable> self(target);
    target->Select();
    if (EventSystem* events = EventSystem::current())
        mLastSelected = events->currentSelectedGameObject();
    if (!self)
        return;
    // Every scroll view around the control that follows the focus brings it into sight, the innermost first.
    for (engine::Transform* t = target->transform()->parent(); t; t = t->parent()) {
        if (auto* scroll = EnabledComponent<ScrollRect>(t->gameObject()); scroll && scroll->followFocus)
            scroll->ScrollIntoView(dynamic_cast<const RectTransform*>(target->transform()), kScrollMargin);
    }
}

void FocusManager::UpdateScope() {
    std::vector<FocusRoot> roots = CurrentRoots();
    const engine::Transform* arrived = nullptr;
    // Compares with the roots of the last frame, so it has to run before mRoots is replaced. The
    // first new root that takes the focus is the one that counts.
    for (const FocusRoot& r : roots) {
        const bool known = std::any_of(mRoots.begin(), mRoots.end(),
                                       [&](const FocusRoot& old) { return old.root.get() == r.root.get(); });
        if (!known && r.takesFocus) {
            arrived = r.root.get();
            break;
        }
    }
    mRoots = std::move(roots);
    // A root that is gone is still remembered by its key, for its next instance.
    mMemory.erase(
        std::remove_if(mMemory.begin(), mMemory.end(), [](const Memory& m) { return !m.root && m.key.empty(); }),
        mMemory.end());
    if (arrived) {
        // The wish is kept over several frames: a new root may have nothing focusable yet, and it
        // stays pending until it offers a control or goes away. A search for controls revealed by
        // an earlier press ends here, as the new root decides the focus.
        mPendingStart = const_cast<engine::Transform*>(arrived);
        mReveal.reset();
        mSettled = false;
    }
    if (mPendingStart) {
        auto it = std::find_if(mRoots.begin(), mRoots.end(),
                               [&](const FocusRoot& r) { return r.root.get() == mPendingStart.get(); });
        if (it == mRoots.end()) {
            mPendingStart = nullptr;
        } else if (Selectable* back = Remembered(*it)) {
            // A root that comes back (the screen under a popup that closed) gets its focus back.
            mPendingStart = nullptr;
            // A restored focus is the user's earlier place, so FollowStart must not pull it away
            // to the start of the screen.
            mSettled = true;
            Focus(back, false);
            return;
        } else if (Selectable* start = StartOf(*it)) {
            mPendingStart = nullptr;
            Focus(start, false);
            return;
        } else {
            mFocused = nullptr;  // nothing of the new root is in sight yet: no focus below it meanwhile
            return;
        }
    }
    if (IsFocusable(mFocused.get()) && InScope(mFocused.get())) {
        // Until the user moves it, the focus follows the start as the screen fills in (buttons that come when
        // a video is ready).
        if (!mSettled && mKeyboard)
            FollowStart();
        return;
    }
    // A control that stays in sight but can no longer be used (a video saved once) hands the focus to its nearest
    // neighbour.
    Selectable* old = mFocused.get();
    if (old && old->isActiveAndEnabled() && InScope(old) && !old->IsInteractable()) {
        // mFocusRect is the place where the control could last be focused, as UpdateRing stores it
        // only then. RootOf cannot be null here because InScope has just passed.
        if (Selectable* near = NearestTo(*RootOf(old), mFocusRect)) {
            Focus(near, false);
            return;
        }
    }
    // The focused control went away (its root closed, it was hidden or scrolled off): back to where the focus was
    // on the top root, else to that root's start.
    Selectable* next = nullptr;
    for (const FocusRoot& r : mRoots) {
        if (!r.takesFocus)
            continue;
        // Tries the roots from the front until one offers a control. If none does, next stays null
        // and the call below clears the focus.
        if ((next = Remembered(r))) {
            mSettled = true;
            break;
        }
        if ((next = StartOf(r)))
            break;
    }
    Focus(next, false);
}

Selectable* FocusManager::NearestTo(const FocusRoot& root, const engine::Rect& rect) const {
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : Focusables(root)) {
        // Compares squared distances between centres, which rank the same without a root. From
        // (100, 100), a control at (100, 160) scores 3600 and one at (150, 100) scores 2500, so
        // the second wins. On a tie the one found first stays.
        const float d = (ScreenRect(s)->center() - rect.center()).sqrMagnitude();
        if (d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

// Looks at the first root that takes the focus and no further, and leaves the focus alone when it
// is already on that root's start.
void FocusManager::FollowStart() {
    for (const FocusRoot& r : mRoots) {
        if (!r.takesFocus)
            continue;
        if (Selectable* start = StartOf(r); start && start != mFocused.get())
            Focus(start, false);
        return;
    }
}

// Acts on a change of selection, not on its value, so an old selection does not drag the focus
// back each frame. The change is noted even when the object cannot be focused or nothing is
// selected; the focus then stays where it is.
void FocusManager::AdoptPointerSelection() {
    EventSystem* events = EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (selected == mLastSelected.get())
        return;
    mLastSelected = selected;
    auto* s = selected ? selected->GetComponent<Selectable>() : nullptr;
    if (s && s != mFocused.get() && IsFocusable(s) && InScope(s)) {
        mSettled = true;
        Focus(s, false);
    }
}

// True when this call made the ring appear, and the key is then used up: the first Tab or arrow
// shows where the focus is, the next one moves it. While the ring was hidden UpdateScope did not
// follow the start, so that is caught up here.
bool FocusManager::ShowRing() {
    if (mKeyboard && mFocused)
        return false;
    mKeyboard = true;
    if (!mSettled)
        FollowStart();
    return mFocused.get() != nullptr;
}

void FocusManager::Step(int delta) {
    mReveal.reset();
    if (ShowRing())
        return;
    std::vector<Selectable*> order = FocusOrder();
    if (order.empty())
        return;
    mSettled = true;
    auto it = std::find(order.begin(), order.end(), mFocused.get());
    Selectable* next = nullptr;
    if (it == order.end()) {
        // With the focus not in the order, going forward enters at the first control and going
        // backward at the last.
        next = delta > 0 ? order.front() : order.back();
    } else {
        const long n = static_cast<long>(order.size());
        // Adding n before the remainder keeps the value from going negative. With five controls, a
        // step back from 0 gives (0 - 1 + 5) % 5 = 4, and a step forward from 4 gives 10 % 5 = 0.
        next = order[static_cast<size_t>(((it - order.begin()) + delta + n) % n)];
    }
    Focus(next, true);
}

// One component anywhere in the current roots is enough to claim the left and right arrows. Arrow
// asks this after the slider case, so a focused slider still gets them, and up and down are not
// affected.
bool FocusManager::ArrowsTaken() const {
    for (const FocusRoot& r : mRoots) {
        if (!r.root)
            continue;
        for (engine::Component* c : r.root->gameObject()->GetComponentsInChildren<engine::Component>()) {
            auto* user = dynamic_cast<IArrowKeyUser*>(c);
            if (user && user->UsesLeftAndRightArrows())
                return true;
        }
    }
    return false;
}

void FocusManager::Arrow(Direction direction) {
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    // With the ring shown, arrows along a slider's axis change its value, while those across it go
    // on to move the focus.
    if (auto* slider = dynamic_cast<Slider*>(mFocused.get()); slider && mKeyboard) {
        const bool alongX =
            slider->direction == Slider::Direction::LeftToRight || slider->direction == Slider::Direction::RightToLeft;
        if (alongX == horizontal) {
            const bool reversed = slider->direction == Slider::Direction::RightToLeft ||
                                  slider->direction == Slider::Direction::TopToBottom;
            const bool up = direction == Direction::Right || direction == Direction::Up;
            const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) * kSliderStep;
            // Right and Up raise the value unless the slider runs the other way. On a RightToLeft
            // slider, Right gives up and reversed both true, so the step is subtracted.
            slider->SetValue(slider->value() + (up != reversed ? step : -step));
            return;
        }
    }
    if (horizontal && ArrowsTaken())
        return;
    mReveal.reset();
    if (ShowRing())
        return;
    mSettled = true;
    std::vector<Selectable*> order = FocusOrder();
    if (!mFocused) {
        if (!order.empty())
            Focus(order.front(), true);
        return;
    }
    const auto from = ScreenRect(mFocused.get());
    std::vector<Selectable*> others;
    std::vector<engine::Rect> rects;
    for (Selectable* s : order) {
        if (s == mFocused.get())
            continue;
        others.push_back(s);
        // Uses the true screen rects, not the reading rects, which are equal for all controls of
        // one scroll view and could not tell them apart. The list runs parallel to others, so the
        // index from Nearest picks the control. With nothing in that direction the focus stays.
        rects.push_back(*ScreenRect(s));
    }
    if (!from)
        return;
    if (auto i = FocusNavigation::Nearest(rects, *from, direction))
        Focus(others[*i], true);
}

void FocusManager::Press() {
    Selectable* target = mFocused.get();
    if (!target)
        return;
    mKeyboard = true;
    mSettled = true;
    // The controls present now are listed before the submit handler runs, since whatever it brings
    // up must count as new. The watch also has to be stored by then, because the handler may
    // destroy this manager and no member may be used afterwards.
    Reveal watch;
    for (Selectable* s : FocusOrder())
        watch.before.emplace_back(s);
    watch.until = engine::Time::unscaledTime() + kRevealWindow;
    mReveal = std::move(watch);
    BaseEventData data;
    ExecuteEvents::Execute<ISubmitHandler, BaseEventData>(target->gameObject(), data, &ISubmitHandler::OnSubmit,
                                                          "submit");
}

void FocusManager::WatchForRevealed() {
    if (!mReveal)
        return;
    // Unscaled time lets the watch run out even while game time is slowed or stopped.
    if (engine::Time::unscaledTime() > mReveal->until) {
        mReveal.reset();
        return;
    }
    for (Selectable* s : FocusOrder()) {
        // The first control in reading order that was not there before the press takes the focus
        // as if moved by key, so it is selected and scrolled to as well. The watch ends with it,
        // so one press moves the focus once at most.
        if (!Contains(mReveal->before, s)) {
            mReveal.reset();
            Focus(s, true);
            return;
        }
    }
}

void FocusManager::UpdateRing() {
    FocusRing* ring = mRing.get();
    if (!ring)
        return;
    // The stored rect is left as it was once the control stops being focusable, so UpdateScope can
    // still find the nearest neighbour of that place.
    if (IsFocusable(mFocused.get()))
        mFocusRect = *ScreenRect(mFocused.get());
    std::optional<engine::Rect> rect = ringShown() ? ScreenRect(mFocused.get()) : std::nullopt;
    float scale = 1;
    if (rect) {
        const Canvas* canvas = RootCanvasOf(mFocused->transform());
        scale = canvas ? canvas->scaleFactor() : 1.0f;
    }
    ring->SetTarget(rect, scale);
}

void FocusManager::Navigate(bool fieldHasKeys) {
    // A submit handler can close the screen that holds this manager, so this reference tells after
    // Press whether the object still exists.
    engine::Ref<FocusManager> self(this);
    UpdateScope();
    AdoptPointerSelection();
    if (PointerPressed()) {
        // A pointer press hides the ring and counts as the user acting, so the focus no longer
        // follows the start.
        mKeyboard = false;
        mSettled = true;
    }

    // While a field is typed into (and the focus is not on keys that type into it), it keeps the keys it edits with.
    const bool typing = fieldHasKeys && !FocusOnSelectionKeeper();
    const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Tab) && !alt)
        Step(shift ? -1 : 1);
    const std::pair<KeyCode, Direction> arrows[] = {{KeyCode::Up, Direction::Up},
                                                    {KeyCode::Down, Direction::Down},
                                                    {KeyCode::Left, Direction::Left},
                                                    {KeyCode::Right, Direction::Right}};
    for (const auto& [key, direction] : arrows) {
        // Up and down still move the focus while a field is being typed into; left and right stay
        // with its caret.
        const bool editsWithIt = direction == Direction::Left || direction == Direction::Right;
        if (Input::GetKeyDown(key) && !alt && !(typing && editsWithIt))
            Arrow(direction);
    }
    // Alt+Enter belongs to the window (full screen).
    if (!typing && !alt && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space))) {
        Press();
        if (!self)
            return;
    }
    // Comes after the keys, so a control that a submit handler shows at once is focused in the
    // same frame, and the ring is then placed on the final focus.
    WatchForRevealed();
    UpdateRing();
}

}  // namespace ui
