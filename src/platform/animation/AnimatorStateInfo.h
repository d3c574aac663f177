#pragma once
// What a layer is playing: its state's name, time and length.
#include <string>

namespace animation {

struct AnimatorStateInfo {
    std::string name;          // the state's short name
    std::string fullPath;      // "Layer.State"
    float normalizedTime = 0;  // 1 per length played; keeps growing (loops count up)
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(const std::string& n) const { return !name.empty() && (n == name || n == fullPath); }
};

}  // namespace animation
