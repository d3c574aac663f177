#pragma once
// The page layouts a comic page can follow. `Cover` opens every comic made from scratch and is never offered in
// the layout chooser; `TitleLayout` is the page the first-time guidance keeps tappable.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EComicLayouts, int32_t, TitleLayout = 0, Layout1 = 1, Layout2 = 2, Layout3 = 3, Layout4 = 4, Layout5 = 5,
         Layout6 = 6, Layout7 = 7, Layout8 = 8, Layout9 = 9, Layout10 = 10, Layout11 = 11, Layout12 = 12, Layout13 = 13,
         Cover = 99)
