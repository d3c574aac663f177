#pragma once
// One text bubble on a panel (speech, thought or narration): placement as for stickers, the typed text, the tail
// position and the bubble kind.
#include <cstdint>
#include <optional>
#include <string>

class NarrationData {
public:
    float positionX = 0;
    float positionY = 0;
    float scaleX = 0;
    float scaleY = 0;
    float rotation = 0;               // degrees
    std::optional<std::string> text;  // null until the child types something
    int32_t tail = 0;                 // which of the four tail positions (0..3); a new bubble starts at 2
    int32_t type = 0;                 // 0 speech, 1 thought, 2 narration

    bool operator==(const NarrationData&) const = default;
};
