#pragma once
// Implemented by text components that a Localize component on the same game object fills.
#include <string>

namespace localization {

class ILocalizeTarget {
public:
    virtual ~ILocalizeTarget() = default;
    virtual void SetLocalizedText(const std::string& aText) = 0;
};

}  // namespace localization
