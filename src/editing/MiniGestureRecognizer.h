#pragma once
// Turns a horizontal finger movement into one swipe event: each movement is judged once, on its second moving
// frame, by its travel since the first. On a desktop the left and right arrow keys swipe as well (the left key
// goes back, as a finger moving right does).
#include "editing/SwipeDirection.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/FocusManager.h"

class MiniGestureRecognizer : public engine::Behaviour, public ui::IArrowKeyUser {
public:
    MiniGestureRecognizer() = default;
    MiniGestureRecognizer(const MiniGestureRecognizer& other) : engine::Behaviour(other) {
        engine::CopyFields(*this, other);
    }
    static constexpr auto Fields() {
        return engine::Fields<MiniGestureRecognizer, engine::Behaviour>(&MiniGestureRecognizer::magnitude,
                                                                        &MiniGestureRecognizer::densityMagnitude);
    }

    // Travel of a swipe in inches, for the threshold taken from the screen's pixel density.
    static constexpr float kSwipeInches = 0.1f;
    // The swipe threshold in pixels on a screen of `dpi` pixels per inch.
    static float MagnitudeForDensity(float dpi);

    engine::Event<SwipeDirection> OnSwipe;
    bool swiping = false;  // a finger is moving
    // Minimum horizontal travel in screen pixels; followed from the screen's density while `densityMagnitude`.
    float magnitude = 10.0f;
    bool densityMagnitude = true;

    // While it flips pages, the left and right arrows are its own and do not move the keyboard focus.
    bool UsesLeftAndRightArrows() const override { return isActiveAndEnabled() && OnSwipe.listenerCount() > 0; }

    void Update() override;

private:
    bool eventSent = false;
    engine::Vector2 _lastPosition;
    engine::Vector2 _direction;
};
