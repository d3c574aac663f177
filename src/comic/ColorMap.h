#pragma once
// The catalogue of colour sets: one ColorSet per EColors member.
#include "comic/ColorSet.h"
#include "comic/EColors.h"
#include "screens/EnumMapper.h"

class ColorMap : public EnumMapper<EColors, ColorSet> {};
