#pragma once
// Identifiers of the app-wide events carried by the event bus.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EGlobalEvent, int32_t, OnLoadingStarted = 0, OnLoadingProgress = 1, OnLoadingEnded = 2, OnLanguageChanged = 3,
         OnStartRecording = 4, OnStopRecording = 5, OnTakeSnapshot = 6, OnEnableFlash = 7, OnSwitchCamera = 8)
