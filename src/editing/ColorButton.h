#pragma once
// One swatch of the colour-set drawer: the set's main colour with a band of its secondary colour.
#include "comic/ColorSet.h"
#include "comic/EColors.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "widgets/SmartToggle.h"

class ColorButton : public engine::Behaviour {
public:
    engine::Ref<ui::Image> image;
    engine::Ref<ui::Image> secondaryImage;
    engine::Ref<SmartToggle> smartToggle;
    EColors colorValue = EColors::ColorSet0;
    ColorSet colorSet;

    void RemapReferences(engine::ReferenceMap& map) override {
        map(image);
        map(secondaryImage);
        map(smartToggle);
        engine::Behaviour::RemapReferences(map);
    }
};
