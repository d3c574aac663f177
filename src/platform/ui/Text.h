#pragma once
// The plain text: shown as written, with the Asian fallback font (used when the language needs it).
#include "platform/ui/TextBase.h"

namespace ui {

class Text : public TextBase {
public:
    Text() { SetRichText(false); }
    Text(const Text& other) = default;
};

}  // namespace ui
