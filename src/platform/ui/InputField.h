#pragma once
// The text entry of the plain text path (its text component is a plain Text).
#include "platform/ui/InputFieldBase.h"

namespace ui {

class InputField : public InputFieldBase {
public:
    InputField() = default;
    InputField(const InputField& other) = default;
};

}  // namespace ui
