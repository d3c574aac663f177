#pragma once
// The catalogue of page layouts: one ComicLayout per EComicLayouts member.
#include "comic/ComicLayout.h"
#include "comic/EComicLayouts.h"
#include "screens/EnumMapper.h"

class ComicLayoutMap : public EnumMapper<EComicLayouts, ComicLayout> {};
