#pragma once
// What the machine tells about its input devices: whether a physical keyboard with letter keys is plugged in
// (Linux lists its input devices in /proc/bus/input/devices) and whether the screen takes touches.
#include <optional>
#include <string>

namespace window {

class InputDevices {
public:
    // Whether a device of a /proc/bus/input/devices listing has the keys of a typing keyboard (letters, space);
    // nullopt when the listing names no device at all (nothing is known).
    static std::optional<bool> ListingHasKeyboard(const std::string& listing);
    // The same for this machine; nullopt when it cannot tell.
    static std::optional<bool> PhysicalKeyboard();
    // The number of touch screens SDL knows (touch pads do not count); SDL's video must be running.
    static int TouchScreens();
};

}  // namespace window
