#pragma once
// One toggle of the filter drawer: a small preview of the panel's own photo through the filter, and its name.
#include "comic/EFilter.h"
#include "comic/PanelFilter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/TextBase.h"
#include "widgets/SmartToggle.h"

class FilterButton : public engine::Behaviour {
public:
    engine::Ref<ui::RawImage> m_Icon;
    engine::Ref<ui::TextBase> m_Text;
    EFilter filter = EFilter::None;
    PanelFilter Filter;

    SmartToggle* smartToggle() const { return GetComponent<SmartToggle>(); }

    void RemapReferences(engine::ReferenceMap& map) override {
        map(m_Icon);
        map(m_Text);
        engine::Behaviour::RemapReferences(map);
    }
};
