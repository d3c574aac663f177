#pragma once
// Marks a panel's number badge, so that views made for a finished comic (videos, thumbnails) can leave it out.
#include "platform/engine/Component.h"

class PanelNumber : public engine::Component {};
