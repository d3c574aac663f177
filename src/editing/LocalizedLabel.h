#pragma once
// Fills the text on its object with a term's text in the current language whenever the object comes alive, so
// that screens made from templates speak the language chosen last.
#include <string>

#include "platform/engine/Behaviour.h"

class LocalizedLabel : public engine::Behaviour {
public:
    std::string m_Term;  // "UI/SCREEN/Layout/AddPage"

    void Awake() override;
};
