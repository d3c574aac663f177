#pragma once
// The rich text: <b>, <i>, <color=#RRGGBB> and <size=N> tags in the comic font, and links
// (<link="id">text</link>) that a tap can be tested against.
#include <string>
#include <vector>

#include "platform/ui/TextBase.h"

namespace ui {

class RichText : public TextBase {
public:
    struct LinkInfo {
        std::string id;
        int start = 0, end = 0;  // byte range in the shown text
    };

    RichText() { SetRichText(true); }
    RichText(const RichText& other) = default;

    // The text with its link tags; what is laid out has them removed.
    const std::string& sourceText() const { return mSource; }
    void SetText(std::string value) override;
    const std::vector<LinkInfo>& links();

    // Index into links() of the link under a screen point, or -1.
    int FindIntersectingLink(engine::Vector2 screenPoint, const graphics::Camera* camera);

private:
    std::string mSource;
    // Links by byte range in the text without link tags (before style tags are removed).
    std::vector<LinkInfo> mRawLinks;
    std::vector<LinkInfo> mLinks;
    std::string mLinksFor;  // the shown text that mLinks were mapped onto
};

}  // namespace ui
