#pragma once
// A deferred dispatch waiting in the event bus: the event and the channel its parameters were queued on.
#include <memory>

#include "events/CustomEvent.h"
#include "events/EGlobalEvent.h"

struct EventInfo {
    EGlobalEvent mEventType = EGlobalEvent::OnLoadingStarted;
    std::shared_ptr<CustomEvent> mEvent;
};
