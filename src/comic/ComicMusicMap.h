#pragma once
// The catalogue of music tracks: one ComicMusic per EComicMusic member.
#include "comic/ComicMusic.h"
#include "comic/EComicMusic.h"
#include "screens/EnumMapper.h"

class ComicMusicMap : public EnumMapper<EComicMusic, ComicMusic> {};
