#include "editing/MiniGestureRecognizer.h"

#include <algorithm>

#include "platform/engine/Input.h"

using engine::Input;

float MiniGestureRecognizer::MagnitudeForDensity(float dpi) {
    // Never below a few pixels, so that a jittering finger on a coarse screen is not a swipe.
    return std::max(4.0f, dpi * kSwipeInches);
}

void MiniGestureRecognizer::Update() {
    if (OnSwipe.listenerCount() == 0)
        return;
    if (densityMagnitude)
        magnitude = MagnitudeForDensity(Input::screenDpi());
    // Arrow keys: the left one goes back like a finger moving right, the right one forward.
    if (Input::GetKeyDown(engine::KeyCode::Left))
        OnSwipe.Invoke(SwipeDirection::Right);
    if (Input::GetKeyDown(engine::KeyCode::Right))
        OnSwipe.Invoke(SwipeDirection::Left);
    if (Input::touchCount() == 0) {
        // The finger has lifted: the next movement starts afresh.
        swiping = false;
        eventSent = false;
        return;
    }
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.deltaPosition == engine::Vector2{}) {
        swiping = false;
        eventSent = false;
    } else if (!swiping) {
        swiping = true;
        _lastPosition = touch.position;
    } else if (!eventSent) {
        _direction = touch.position - _lastPosition;
        if (_direction.x > magnitude) {
            OnSwipe.Invoke(SwipeDirection::Right);
        } else if (_direction.x < -magnitude) {
            OnSwipe.Invoke(SwipeDirection::Left);
        }
        eventSent = true;
    }
}
