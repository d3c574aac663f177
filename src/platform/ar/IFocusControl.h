#pragma once
// The focus controls of a camera device, where it has them (a V4L2 camera's auto-focus and focus position).
#include "platform/ar/FocusMode.h"

namespace ar {

class IFocusControl {
public:
    virtual ~IFocusControl() = default;
    // Whether the device can be put into `mode`.
    virtual bool SupportsFocusMode(FocusMode mode) const = 0;
    // Puts the device into `mode`; false when it cannot.
    virtual bool SetFocusMode(FocusMode mode) = 0;
};

}  // namespace ar
