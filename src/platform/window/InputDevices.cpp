/*
 * Finds out which input hardware is present. Physical keyboards are recognised from the kernel's
 * text listing, by testing each device's key bitmap for a few typing keys; touch screens are
 * counted through SDL.
 */
#include "platform/window/InputDevices.h"

#include <SDL.h>

#include <sstream>
#include <vector>

#include "platform/engine/Files.h"

namespace window {

namespace {

// The bits of a "B: KEY=..." bitmap: hexadecimal words of the kernel's long, the highest first.
bool HasKeyBit(const std::vector<unsigned long long>& words, int bit) {
    constexpr int kWordBits = static_cast<int>(sizeof(long) * 8);
    const size_t index = static_cast<size_t>(bit / kWordBits);
    // A bitmap too short to reach the bit counts as not having the key.
    if (index >= words.size())
        return false;
    // Words are counted from the end of the list: with 64-bit longs bit 57 is in the last word,
    // with 32-bit ones it is bit 25 of the word before.
    return (words[words.size() - 1 - index] >> (bit % kWordBits)) & 1u;
}

bool IsTypingKeyboard(const std::string& keyBitmap) {
    std::vector<unsigned long long> words;
    std::istringstream in(keyBitmap);
    for (std::string word; in >> word;) {
        try {
            words.push_back(std::stoull(word, nullptr, 16));
        } catch (...) {
            return false;
        }
    }
    // KEY_Q, KEY_A, KEY_Z and KEY_SPACE: a power button or a remote control has none of them.
    for (int bit : {16, 30, 44, 57}) {
        if (!HasKeyBit(words, bit))
            return false;
    }
    return true;
}

}  // namespace

std::optional<bool> InputDevices::ListingHasKeyboard(const std::string& listing) {
    std::istringstream in(listing);
    bool anyDevice = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("I:", 0) == 0)
            anyDevice = true;
        if (line.rfind("B: KEY=", 0) == 0 && IsTypingKeyboard(line.substr(7)))
            return true;
    }
    // Without a single I: line the listing tells nothing, so the answer is unknown rather than no
    // keyboard.
    if (!anyDevice)
        return std::nullopt;
    return false;
}

std::optional<bool> InputDevices::PhysicalKeyboard() {
    auto listing = engine::Files::ReadText("/proc/bus/input/devices", 1u << 20);
    if (!listing)
        return std::nullopt;
    return ListingHasKeyboard(*listing);
}

int InputDevices::TouchScreens() {
    int screens = 0;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // Only direct devices count, which leaves out touch pads.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT)
            ++screens;
    }
    return screens;
}

}  // namespace window
