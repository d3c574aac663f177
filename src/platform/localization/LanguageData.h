#pragma once
// One language of the term tables: the name the app sets and compares ("English", "Korean") and its code ("en").
#include <string>

namespace localization {

struct LanguageData {
    std::string name;
    std::string code;
};

}  // namespace localization
