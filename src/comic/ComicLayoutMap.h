#pragma once
// The catalogue of page layouts: one ComicLayout per EComicLayouts member.
#include "comic/EComicLayouts.h"
#include "comic/ComicLayout.h"
#include "screens/EnumMapper.h"

class ComicLayoutMap : public EnumMapper<EComicLayouts, ComicLayout> {};
