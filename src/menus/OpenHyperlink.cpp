/*
 * Finds the link under a click in a rich text and remembers its id, using a name-to-address table
 * built in Awake and the text component fetched in OnEnable.
 */
#include "menus/OpenHyperlink.h"

#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"

void OpenHyperlink::Awake() {
    mLinks.clear();
    for (const LinkAndURL& link : links) {
        // A name already in the table is refused by emplace, which turns a repeated entry into an
        // exception on Awake.
        if (!mLinks.emplace(link.name, link.url).second)
            throw std::invalid_argument("OpenHyperlink: the link name '" + link.name + "' is listed twice.");
    }
}

void OpenHyperlink::OnEnable() {
    mText = GetComponent<ui::RichText>();
}

std::string OpenHyperlink::UrlOf(const std::string& aName) const {
    auto it = mLinks.find(aName);
    return it == mLinks.end() ? std::string() : it->second;
}

void OpenHyperlink::OnPointerClick(ui::PointerEventData& eventData) {
    if (!mText)
        return;
    // Without a canvas the hit test gets a null camera; a negative index then means no link was
    // hit.
    const graphics::Camera* camera = m_Canvas ? m_Canvas->worldCamera.get() : nullptr;
    const int index = mText->FindIntersectingLink(eventData.position, camera);
    if (index < 0)
        return;
    const std::string& id = mText->links()[static_cast<size_t>(index)].id;
    mLastPressed = id;
    engine::Debug::Log("Link pressed " + id);
    if (mLinks.count(id))
        engine::Debug::Log("We're good");
}

void OpenHyperlink::RemapReferences(engine::ReferenceMap& map) {
    map(m_Canvas);
    map(mText);
    engine::Behaviour::RemapReferences(map);
}
