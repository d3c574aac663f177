#pragma once
// The pictures the unlock screens show, loaded from the resource paths the unit catalogue names
// ("art/toys/UnlockName0.svg"); a blank or missing path gives nullptr.
#include <string>

#include "platform/graphics/Sprite.h"

class UnlockPictures {
public:
    static graphics::Sprite* Load(const std::string& aPath);
};
