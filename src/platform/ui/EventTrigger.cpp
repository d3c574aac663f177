#include "platform/ui/EventTrigger.h"

#include <iterator>

#include "platform/engine/ReferenceMap.h"

namespace ui {

engine::Event<BaseEventData*>& EventTrigger::Add(EventTriggerType type) {
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback;
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& data) {
    // Callbacks may change the entry list (a blocker clears it on its first click), so entries are found by
    // position afresh after each call, and the walk stops once the list has changed size.
    // Event::Invoke copies its listeners before calling them, so an entry removed meanwhile is safe.
    const size_t count = triggers.size();
    for (size_t i = 0; i < triggers.size(); ++i) {
        auto it = std::next(triggers.begin(), static_cast<std::ptrdiff_t>(i));
        if (it->eventID != type)
            continue;
        it->callback.Invoke(&data);
        if (triggers.size() != count)
            break;
    }
}

}  // namespace ui
