#pragma once
// The sticker kinds; a kind's value is its position in the sticker library. Words and marks come first, then the
// pictured items that the toys bring.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EStickerList, int32_t, Not_Set = -1, Sparkle = 0, Pow = 1, Boom = 2, Wow = 3, Exclamation = 4, Question = 5,
         Heart = 6, Zzz = 7, Whirr = 8, Zoom = 9, Anchor = 10, Sprout = 11, Lantern = 12, Tumbleweed = 13, Crown = 14,
         Wrench = 15, Acorn = 16, Flame = 17, Potion = 18, Cupcake = 19, Kite = 20, Moon = 21, Campfire = 22,
         HoneyPot = 23, MusicNote = 24, Snowflake = 25, Raindrop = 26, Crash = 27, Splat = 28, TreasureMap = 29,
         Leaf = 30, Star = 31, Shield = 32, Bone = 33, Key = 34, Splash = 35, Cloud = 36, Mushroom = 37, Magnifier = 38,
         Horseshoe = 39, Bubbles = 40, Interrobang = 41, Scarecrow = 42, Rocket = 43, Accordion = 44, Lighthouse = 45,
         Castle = 46)
