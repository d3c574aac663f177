#pragma once
// The text end of the localiser: a Localize component on the same object hands this its term's text in the
// current language, whenever the object comes alive and whenever the language changes, and this shows it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/localization/ILocalizeTarget.h"

namespace widgets {

class TextLocalizeTarget : public engine::Component, public localization::ILocalizeTarget {
public:
    void SetLocalizedText(const std::string& aText) override;
};

}  // namespace widgets
