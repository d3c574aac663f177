#pragma once
// Loads a picture that content data names by its file ("art/stickers/Pow.svg") as a sprite; nullptr (with the
// path logged) when there is none.
#include <string_view>

#include "platform/graphics/Sprite.h"

graphics::Sprite* ContentSprite(std::string_view path);
