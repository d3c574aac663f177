/*
 * Builds a fresh table of the offered languages on each call, so a caller may change its copy.
 */
#include "menus/LanguageList.h"

std::vector<LanguageList> LanguageList::Standard() {
    return {{true, "UI/SCREEN/Options/Language_English", "English", false},
            {true, "UI/SCREEN/Options/Language_French", "French", false},
            {true, "UI/SCREEN/Options/Language_Korean", "Korean", true}};
}
