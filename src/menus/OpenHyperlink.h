#pragma once
// Recognises taps on the links of a rich text (<link="id">...</link>): it knows each link's address by name and
// reports which link was pressed. Opening anything is left to whoever needs it: the app opens no outside page.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RichText.h"

class OpenHyperlink : public engine::Behaviour, public ui::IPointerClickHandler {
public:
    struct LinkAndURL {
        std::string name;
        std::string url;
    };

    OpenHyperlink() = default;
    OpenHyperlink(const OpenHyperlink& other)
        : engine::Behaviour(other), links(other.links), m_Canvas(other.m_Canvas) {}

    std::vector<LinkAndURL> links;
    engine::Ref<ui::Canvas> m_Canvas;  // its world camera is used for the hit test

    // The address of a known link name, else empty.
    std::string UrlOf(const std::string& aName) const;
    // The id of the link last pressed, empty when none.
    const std::string& lastPressed() const { return mLastPressed; }

    // Builds the name-to-address map; throws std::invalid_argument when a name is there twice.
    void Awake() override;
    void OnEnable() override;
    void OnPointerClick(ui::PointerEventData& eventData) override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    std::map<std::string, std::string> mLinks;
    engine::Ref<ui::RichText> mText;
    std::string mLastPressed;
};
