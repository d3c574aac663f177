/*
 * Shows the text it is handed; an object without a text component ignores it.
 */
#include "widgets/TextLocalizeTarget.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/TextBase.h"

namespace widgets {

void TextLocalizeTarget::SetLocalizedText(const std::string& aText) {
    if (auto* text = GetComponent<ui::TextBase>())
        text->SetText(aText);
}

}  // namespace widgets
