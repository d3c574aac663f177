/*
 * Moves the window's size and full-screen state to and from the settings store, and recognises the
 * keys that switch full screen.
 */
#include "platform/window/WindowPlacement.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"

namespace window {

WindowPlacement WindowPlacement::Remembered(const WindowPlacement& fallback) {
    using engine::PlayerPrefs;
    WindowPlacement p;
    // The minimum is applied after the lookup, so a stored or fallback width of 300 comes back as
    // 640.
    p.width = std::max(kMinWidth, PlayerPrefs::GetInt(WIDTH, fallback.width));
    p.height = std::max(kMinHeight, PlayerPrefs::GetInt(HEIGHT, fallback.height));
    p.fullScreen = PlayerPrefs::GetInt(FULL_SCREEN, fallback.fullScreen ? 1 : 0) > 0;
    return p;
}

void WindowPlacement::Remember() const {
    using engine::PlayerPrefs;
    // Every write rewrites the settings file: only what changed is written.
    const auto store = [](const char* key, int value) {
        if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key) != value)
            PlayerPrefs::SetInt(key, value);
    };
    store(WIDTH, width);
    store(HEIGHT, height);
    store(FULL_SCREEN, fullScreen ? 1 : 0);
}

bool WindowPlacement::ToggleRequested() {
    using engine::Input;
    using engine::KeyCode;
    const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    // Alt counts while held, Return only in the frame it goes down, so holding both does not
    // toggle again.
    return Input::GetKeyDown(KeyCode::F11) || (alt && Input::GetKeyDown(KeyCode::Return));
}

}  // namespace window
