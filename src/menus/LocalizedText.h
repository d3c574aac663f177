#pragma once
// A text of the menus: shows its term in the current language and follows every language change at once, and it
// takes the plain text path (with the Asian fallback font) while the app needs the Asian font, the rich-text
// path otherwise. With no term it keeps the text code gives it and only follows the font switch.
#include <string>

#include "platform/engine/Delegate.h"
#include "platform/ui/RichText.h"

class LocalizedText : public ui::RichText {
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText& other) : ui::RichText(other), m_Term(other.m_Term) {}

    std::string m_Term;  // "UI/SCREEN/MainMenu/NewComic"

    const std::string& Term() const { return m_Term; }
    // Sets the term and shows its text at once.
    void SetTerm(std::string aTerm);
    // True while the text takes the plain path.
    bool UsesPlainPath() const { return !richText(); }
    // Looks the term up again and picks the text path.
    void Relocalize();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Delegate<> mListener;
    bool mListening = false;
};
