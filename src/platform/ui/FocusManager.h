#pragma once
// Keyboard focus for the whole interface, a companion of the event system on its object: one control at a time
// has the focus, and the keys move it and use it, on every screen alike, without code of the screen's own.
//
// - Scope: focus moves only through the controls of the current roots (the top screen or popup; the app's screen
//   manager says which, through the scope provider), so a popup keeps the focus inside itself. When a new root
//   comes, the focus starts on its first control (the root's hint, else the first in reading order that is not a
//   back or close button), and follows that start while the screen fills in until the user moves it; when a root
//   goes, the focus comes back to where it was on the root below.
// - Keys: Tab and Shift+Tab step through the controls in reading order and wrap around; the arrow keys move to
//   the nearest control that way (a focused slider takes the arrows along its axis); Enter and Space press the
//   focused control. While an input field is being typed into, it keeps the left and right arrows, Enter and
//   Space; a component of the scope that turns pages (IArrowKeyUser) keeps the left and right arrows.
// - A press that brings new controls into sight (a drawer sliding in) moves the focus to the first of them.
// - The ring (FocusRing) shows only once a key has been used and goes away at the next touch or click; the
//   first key after a touch only shows where the focus is. Focusing a control selects it in the event system
//   (an input field starts editing), and a control the pointer selects takes the focus.
// - A control is focusable while it is active, interactable, visible (not faded out, not clipped away, at least
//   half of it on the screen) and shows something. Inside a scroll view that follows the focus, being out of sight
//   does not count: the view scrolls the focused control into sight.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Selectable.h"

namespace ui {

// One root the focus may move through: a screen or a popup.
struct FocusRoot {
    engine::Ref<engine::Transform> root;
    engine::Ref<Selectable> first;  // where the focus starts here; none: the first in reading order
    // Controls the focus does not start on unless there is nothing else (back and close buttons).
    std::function<bool(const Selectable*)> avoid;
    bool takesFocus = true;  // false: the focus never starts here on its own (an on-screen keyboard)
    // Names the root across its instances (a screen's template): a screen made anew, when the user comes back to
    // it, gets the focus back on the control of the same place.
    std::string key;
};

// A component that uses the left and right arrow keys itself (a view that flips pages): while it says so, those
// keys do not move the focus of the screen it is on.
class IArrowKeyUser {
public:
    virtual ~IArrowKeyUser() = default;
    virtual bool UsesLeftAndRightArrows() const = 0;
};

class FocusManager : public engine::Behaviour {
public:
    // The roots the focus moves through now, the top one first.
    using ScopeProvider = std::function<std::vector<FocusRoot>()>;

    // How long after a press new controls that come into sight take the focus.
    static constexpr float kRevealWindow = 0.6f;
    // Space kept between a focused control and the edge of the scroll view it is scrolled into, in reference units.
    static constexpr float kScrollMargin = 40.0f;
    // How far one arrow key press moves a slider, as a share of its range (whole-number sliders move by one).
    static constexpr float kSliderStep = 0.1f;

    FocusManager() = default;
    FocusManager(const FocusManager& other) : engine::Behaviour(other) {}

    // The enabled focus manager, or nullptr.
    static FocusManager* current();
    // Sets who says which roots are current; without one, every root canvas is, the top one first.
    static void SetScopeProvider(ScopeProvider provider);

    Selectable* focused() const { return mFocused.get(); }
    // Whether the ring shows: a key was used since the last touch or click, and a control has the focus.
    bool ringShown() const;
    FocusRing* ring() const { return mRing.get(); }
    // Gives the focus to a control; `byKey` also selects it in the event system and scrolls it into sight.
    void Focus(Selectable* target, bool byKey);
    // The focusable controls of the current roots in reading order.
    std::vector<Selectable*> FocusOrder() const;
    // Whether the focus is on a part that types into a field without taking its selection (an on-screen keyboard's
    // key): the field being edited then leaves the navigation keys to the focus.
    static bool FocusOnSelectionKeeper();
    // Whether a control has the keyboard focus, so that Enter and Space press it (and mean nothing else).
    static bool HasFocus();

    static bool IsFocusable(const Selectable* selectable);
    // The control's rectangle on the screen, in pixels (origin bottom-left); none when it has no rect transform.
    static std::optional<engine::Rect> ScreenRect(const Selectable* selectable);
    static std::optional<engine::Rect> ScreenRect(const engine::Transform* rect);

    // The frame's keyboard work; the event system calls it after the pointers. `fieldHasKeys` when the input field
    // being edited took this frame's keys.
    void Navigate(bool fieldHasKeys);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<FocusRoot> CurrentRoots() const;
    void UpdateScope();
    void AdoptPointerSelection();
    void Step(int delta);
    void Arrow(FocusNavigation::Direction direction);
    void Press();
    void WatchForRevealed();
    void UpdateRing();

    bool InScope(const Selectable* selectable) const;
    const FocusRoot* RootOf(const Selectable* selectable) const;
    std::vector<Selectable*> Focusables(const FocusRoot& root) const;
    Selectable* StartOf(const FocusRoot& root) const;
    Selectable* Remembered(const FocusRoot& root) const;
    bool ArrowsTaken() const;
    bool ShowRing();  // true when the ring was hidden: this key only shows where the focus is
    void FollowStart();
    Selectable* NearestTo(const FocusRoot& root, const engine::Rect& rect) const;

    struct Memory {
        engine::Ref<engine::Transform> root;
        engine::Ref<Selectable> focused;
        std::string key;
        std::string path;  // of the focused control below the root
    };
    struct Reveal {
        std::vector<engine::Ref<Selectable>> before;
        float until = 0;
    };

    engine::Ref<Selectable> mFocused;
    engine::Ref<engine::GameObject> mLastSelected;  // the event system's selection as last seen
    engine::Ref<FocusRing> mRing;
    std::vector<FocusRoot> mRoots;
    std::vector<Memory> mMemory;
    engine::Ref<engine::Transform> mPendingStart;  // a new root whose controls are not in sight yet
    std::optional<Reveal> mReveal;
    bool mKeyboard = false;
    bool mSettled = false;    // the user moved the focus since the top root came
    engine::Rect mFocusRect;  // where the focused control was last seen in sight
};

}  // namespace ui
