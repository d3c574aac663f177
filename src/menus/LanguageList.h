#pragma once
// One language the options offer: whether it is offered, the term of its display name, the name given to the
// localisation service, and whether it needs the Asian font.
#include <string>
#include <vector>

struct LanguageList {
    bool available = true;
    std::string displayText;
    std::string setText;
    bool asianFontRequired = false;

    // English, French and Korean.
    static std::vector<LanguageList> Standard();
};
