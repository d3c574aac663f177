#pragma once
// The catalogue of green-screen backgrounds: one ChromaBackground per EChromaBackgrounds member.
#include "comic/ChromaBackground.h"
#include "comic/EChromaBackgrounds.h"
#include "screens/EnumMapper.h"

class ChromaBackgroundMap : public EnumMapper<EChromaBackgrounds, ChromaBackground> {};
