#pragma once
// The catalogue of green-screen backgrounds: one ChromaBackground per EChromaBackgrounds member.
#include "comic/EChromaBackgrounds.h"
#include "comic/ChromaBackground.h"
#include "screens/EnumMapper.h"

class ChromaBackgroundMap : public EnumMapper<EChromaBackgrounds, ChromaBackground> {};
