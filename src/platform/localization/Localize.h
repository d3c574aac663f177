#pragma once
// Per-text localiser: while enabled it keeps the texts of its game object (every component implementing
// ILocalizeTarget, and the optional callback) set to its term in the current language, following language
// changes. Disabling it leaves the text as it is, so code can write its own text instead.
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace localization {

class Localize : public engine::Behaviour {
public:
    std::string m_Term;  // the term key, e.g. "UI/SCREEN/EditComic/Title"
    // Also receives the text; a runtime hook for targets that are not components. Not copied by Instantiate.
    std::function<void(const std::string&)> onLocalized;

    Localize() = default;
    Localize(const Localize& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() { return engine::Fields<Localize, engine::Behaviour>(&Localize::m_Term); }

    // Sets the term and, when enabled, shows its text at once.
    void SetTerm(std::string aTerm);
    const std::string& Term() const { return m_Term; }
    // The text last shown.
    const std::string& text() const { return mText; }
    // Looks the term up and passes the text on.
    void OnLocalize();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string mText;
    engine::Delegate<> mListener;
    bool mListening = false;
};

}  // namespace localization
