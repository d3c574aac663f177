#pragma once
// A key of the on-screen keyboard: a button that never takes the selection, so that the input field being typed
// into stays selected while its keys are pressed.
#include "platform/ui/Button.h"

namespace ui {

class KeyboardKey : public Button {
public:
    KeyboardKey() = default;
    KeyboardKey(const KeyboardKey& other) = default;

    void Select() override {}
};

}  // namespace ui
