/*
 * Splits marked-up text into what is laid out and the ranges of its links, then finds the link
 * under a screen point. SetText takes the link tags out and notes byte ranges that still count the
 * style tags. links() later maps those ranges onto the shown text and caches the result.
 * FindIntersectingLink turns the point into layout coordinates, asks the layout for a caret index
 * and looks the character up in the mapped ranges.
 */
#include "platform/ui/RichText.h"

#include <cctype>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace ui {

namespace {

// Length of the style tag at `i` (<b>, </b>, <i>, </i>, <color=...>, </color>, <size=...>, </size>), or 0.
size_t StyleTagLength(const std::string& s, size_t i) {
    if (s[i] != '<')
        return 0;
    size_t close = s.find('>', i);
    if (close == std::string::npos)
        return 0;
    std::string tag = s.substr(i + 1, close - i - 1);
    if (!tag.empty() && tag[0] == '/')
        tag = tag.substr(1);
    std::string name = tag.substr(0, tag.find('='));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The slash and any =value are cut off and case is ignored, so </COLOR> and <size=20> both
    // match. An unknown tag gives 0 and stays as visible text.
    bool known = name == "b" || name == "i" || name == "color" || name == "size";
    return known ? close - i + 1 : 0;
}

}  // namespace

void RichText::SetText(std::string value) {
    mSource = value;
    mRawLinks.clear();
    mLinks.clear();
    mLinksFor.clear();
    std::string out;
    std::string openId;
    int openStart = -1;
    size_t i = 0;
    while (i < value.size()) {
        if (value.compare(i, 6, "<link=") == 0) {
            size_t close = value.find('>', i);
            // An opening tag without a '>' falls through and is copied as plain text.
            if (close != std::string::npos) {
                std::string id = value.substr(i + 6, close - i - 6);
                if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front()) {
                    id = id.substr(1, id.size() - 2);
                }
                openId = id;
                // Offsets count the output so far. A second opening tag before a close replaces
                // the first, and a link that is never closed is dropped.
                openStart = static_cast<int>(out.size());
                i = close + 1;
                continue;
            }
        }
        if (value.compare(i, 7, "</link>") == 0 && openStart >= 0) {
            // For Hi <link=a><b>Bob</b></link> the output is Hi <b>Bob</b> and the stored range is
            // 3 to 13, end excluded.
            mRawLinks.push_back({openId, openStart, static_cast<int>(out.size())});
            openStart = -1;
            i += 7;
            continue;
        }
        out += value[i++];
    }
    TextBase::SetText(std::move(out));
}

const std::vector<RichText::LinkInfo>& RichText::links() {
    const std::string& shown = visibleText();
    // After a failed mapping mLinks is empty while raw links remain, so the count check makes the
    // next call try again.
    if (shown == mLinksFor && (mLinks.size() == mRawLinks.size()))
        return mLinks;
    mLinksFor = shown;
    mLinks.clear();
    // Map byte offsets of the laid-out text onto the shown text by skipping the style tags.
    const std::string& raw = text();
    // The extra entry serves a link that ends with the text. The range 3 to 13 in the SetText
    // example becomes 3 to 6, the word Bob.
    std::vector<int> toShown(raw.size() + 1, 0);
    std::string rebuilt;
    for (size_t i = 0; i < raw.size();) {
        if (size_t n = StyleTagLength(raw, i)) {
            for (size_t k = 0; k < n; ++k)
                toShown[i + k] = static_cast<int>(rebuilt.size());
            i += n;
            continue;
        }
        toShown[i] = static_cast<int>(rebuilt.size());
        rebuilt += raw[i++];
    }
    toShown[raw.size()] = static_cast<int>(rebuilt.size());
    // When the layout strips differently than expected, no link can be placed reliably.
    if (rebuilt != shown)
        return mLinks;
    for (const LinkInfo& l : mRawLinks)
        mLinks.push_back({l.id, toShown[l.start], toShown[l.end]});
    return mLinks;
}

int RichText::FindIntersectingLink(engine::Vector2 screenPoint, const graphics::Camera* camera) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return -1;
    const auto& found = links();
    if (found.empty())
        return -1;
    engine::Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local))
        return -1;
    engine::Rect r = rt->rect();
    // Local y grows upwards, while the layout box starts at the top left with y growing downwards.
    engine::Vector2 box{local.x - r.xMin(), r.yMax() - local.y};
    graphics::TextLayout& layout = Layout();
    int index = layout.IndexAt(box);

    // The character under the point is the one the caret index falls after or before.
    for (int k : {index - 1, index}) {
        if (k < 0 || k >= static_cast<int>(visibleText().size()))
            continue;
        engine::Rect a = layout.CursorRect(k);
        engine::Rect b = layout.CursorRect(k + 1);
        bool sameLine = a.y == b.y;
        // At a line end the next caret sits on another line, so its x says nothing about this
        // character's width and the font size gives an estimate.
        float right = sameLine ? b.x : a.x + layout.fontSize() * 0.6f;
        if (box.x < a.x || box.x > right || box.y < a.y || box.y > a.y + a.height)
            continue;
        for (size_t i = 0; i < found.size(); ++i) {
            if (k >= found[i].start && k < found[i].end)
                return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace ui
