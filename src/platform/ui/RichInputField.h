#pragma once
// The text entry of the rich text path (its text component is a RichText).
#include "platform/ui/InputFieldBase.h"

namespace ui {

class RichInputField : public InputFieldBase {
public:
    RichInputField() = default;
    RichInputField(const RichInputField& other) = default;
};

}  // namespace ui
