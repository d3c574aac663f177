#pragma once
// The catalogue of panel filters: one PanelFilter per EFilter member.
#include "comic/EFilter.h"
#include "comic/PanelFilter.h"
#include "screens/EnumMapper.h"

class FilterMap : public EnumMapper<EFilter, PanelFilter> {};
