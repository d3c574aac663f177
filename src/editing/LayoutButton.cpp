/*
 * Passes the remove button's reference, then the base class's, to the map.
 */
#include "editing/LayoutButton.h"

#include "platform/engine/ReferenceMap.h"

void LayoutButton::RemapReferences(engine::ReferenceMap& map) {
    map(m_RemoveButton);
    engine::Behaviour::RemapReferences(map);
}
