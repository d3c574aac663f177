#pragma once
// The catalogue of panel sounds: one PanelSound per EPanelSound member.
#include "comic/EPanelSound.h"
#include "comic/PanelSound.h"
#include "screens/EnumMapper.h"

class PanelSoundMap : public EnumMapper<EPanelSound, PanelSound> {};
