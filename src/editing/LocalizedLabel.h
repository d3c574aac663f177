#pragma once
// Fills the text on its object with a term's text in the current language whenever the object comes alive, so
// that screens made from templates speak the language chosen last.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Fields.h"

namespace ui {
class TextBase;
}

class LocalizedLabel : public engine::Behaviour {
public:
    LocalizedLabel() = default;
    LocalizedLabel(const LocalizedLabel& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<LocalizedLabel, engine::Behaviour>(&LocalizedLabel::m_Term);
    }

    std::string m_Term;  // "UI/SCREEN/Layout/AddPage"

    void Awake() override;

    // Gives a text a label that shows this term; returns the text.
    static ui::TextBase* On(ui::TextBase* text, const std::string& term);
};
