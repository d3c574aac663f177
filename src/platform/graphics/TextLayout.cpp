/*
 * Lays out styled text in a box with Pango and answers questions about the result: its size, its
 * origin in the box, cursor places and the text index under a point. Update stores the style and
 * box and rebuilds at once; most accessors call EnsureBuilt first, which does nothing unless the
 * layout is marked dirty. EnsureBuilt picks the font size, has Build fill the Pango layout, and
 * then works out the origin. Rich text goes through ToMarkup on the way, so byte indices refer to
 * the visible text, without its tags.
 */
#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/FontResources.h"

namespace graphics {

namespace {
// One context serves every layout and is made on first use. With hinting and hinted metrics off,
// glyph advances are not rounded to whole pixels, so text keeps its proportions at different
// sizes.
PangoContext* SharedContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(c, 72.0);  // one point is one unit of the drawing space
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        FontResources::AdoptContext(c);
        return c;
    }();
    return context;
}

void Escape(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
    }
}

// The value is written inside a quoted markup attribute, so only letters, digits, '#' and '.'
// pass; a tag with another value is shown as written. The cast matters because std::isalnum is
// undefined for negative char values.
bool SafeValue(const std::string& v) {
    if (v.empty())
        return false;
    for (char c : v) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '#' || c == '.'))
            return false;
    }
    return true;
}

// Rich-text tags (<b>, <i>, <color=...>, <size=...>) to pango markup; everything else is shown as written.
std::string ToMarkup(const std::string& text) {
    std::string out;
    // Both stacks grow and shrink together: `open` holds what to write to Pango, and `names` what
    // the text's own closing tag must say, since color and size both close with a span.
    std::vector<std::string> open;  // pango closing tags of the open rich tags, innermost last
    std::vector<std::string> names;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string::npos) {
                const std::string tag = text.substr(i + 1, end - i - 1);
                bool handled = true;
                if (tag == "b" || tag == "i") {
                    out += "<" + tag + ">";
                    open.push_back("</" + tag + ">");
                    names.push_back(tag);
                } else if (tag.rfind("color=", 0) == 0 && SafeValue(tag.substr(6))) {
                    std::string v = tag.substr(6);
                    if (!v.empty() && v[0] == '"')
                        v = v.substr(1, v.size() - 2);
                    out += "<span foreground=\"" + v + "\">";
                    open.push_back("</span>");
                    names.push_back("color");
                } else if (tag.rfind("size=", 0) == 0 && SafeValue(tag.substr(5))) {
                    const int size = std::atoi(tag.substr(5).c_str());
                    // Pango takes this size in 1024ths of a point, so <size=20> becomes 20480. A
                    // value that does not start with a number reads as 0 and is raised to 1.
                    out += "<span font_size=\"" + std::to_string(std::max(1, size) * PANGO_SCALE) + "\">";
                    open.push_back("</span>");
                    names.push_back("size");
                } else if (tag.size() > 1 && tag[0] == '/') {
                    const std::string name = tag.substr(1);
                    auto it = std::find(names.rbegin(), names.rend(), name);
                    if (it == names.rend()) {
                        handled = false;
                    } else {
                        // Pango markup must nest, so a closing tag also closes whatever was opened
                        // inside it: <b><i>x</b> becomes <b><i>x</i></b>. A later </i> then
                        // matches nothing and appears as text.
                        const size_t depth = static_cast<size_t>(std::distance(names.rbegin(), it)) + 1;
                        for (size_t k = 0; k < depth; ++k) {
                            out += open.back();
                            open.pop_back();
                            names.pop_back();
                        }
                    }
                } else {
                    handled = false;
                }
                if (handled) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only this one character is written, so after an unknown tag's '<' the rest of the tag
        // follows as ordinary text.
        Escape(out, c);
        ++i;
    }
    // Tags left open run to the end of the text; without this the markup would not parse.
    while (!open.empty()) {
        out += open.back();
        open.pop_back();
    }
    return out;
}

// Korean is written with spaces between words, and a line that breaks inside a word (as the general rules allow
// between any two syllables) reads badly: words stay whole as long as each of them fits a line.
void KeepKoreanWordsWhole(PangoLayout* layout) {
    const char* text = pango_layout_get_text(layout);
    PangoAttrList* whole = nullptr;
    const char* start = nullptr;
    // The loop handles the terminating zero before it stops, because that zero ends a run reaching
    // the end of the text. Syllables take three bytes in UTF-8, so two of them, a space and one
    // more give the byte ranges 0 to 6 and 7 to 10.
    for (const char* p = text;; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        const bool syllable = c >= 0xAC00 && c <= 0xD7A3;
        if (syllable && !start)
            start = p;
        if (!syllable && start) {
            if (!whole) {
                PangoAttrList* current = pango_layout_get_attributes(layout);
                // Works on a copy so that the styling from the markup is kept and the layout's
                // present list stays unchanged for putting back.
                whole = current ? pango_attr_list_copy(current) : pango_attr_list_new();
            }
            PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
            keep->start_index = static_cast<guint>(start - text);
            keep->end_index = static_cast<guint>(p - text);
            pango_attr_list_insert(whole, keep);
            start = nullptr;
        }
        if (!*p)
            break;
    }
    if (!whole)
        return;
    PangoAttrList* before = pango_layout_get_attributes(layout);
    // Setting new attributes makes the layout drop its own reference, so this one keeps the old
    // list alive until the measurement below is done.
    if (before)
        pango_attr_list_ref(before);
    pango_layout_set_attributes(layout, whole);
    pango_attr_list_unref(whole);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    if (logical.width > pango_layout_get_width(layout))  // a word longer than the line: break it after all
        pango_layout_set_attributes(layout, before);
    if (before)
        pango_attr_list_unref(before);
}

PangoAlignment Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return PANGO_ALIGN_CENTER;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// Relies on TextAnchor numbering its values in rows of three, upper row first: 5 / 3 = 1 is the
// middle row.
int VerticalIndex(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

struct TextLayout::Impl {
    PangoLayout* layout = nullptr;
    std::string visible;
    ~Impl() {
        if (layout && !FontResources::released())
            g_object_unref(layout);
    }
};

TextLayout::TextLayout() : mImpl(std::make_unique<Impl>()) {}
// Copies what to lay out, not the result: each TextLayout has its own Impl, so two objects never
// share a PangoLayout.
TextLayout::TextLayout(const TextLayout& other)
    : mImpl(std::make_unique<Impl>()), mStyle(other.mStyle), mBox(other.mBox) {}
TextLayout& TextLayout::operator=(const TextLayout& other) {
    if (this != &other) {
        mStyle = other.mStyle;
        mBox = other.mBox;
        mDirty = true;
    }
    return *this;
}
TextLayout::~TextLayout() = default;

bool TextLayout::Update(const TextStyle& style, engine::Vector2 boxSize) {
    if (!mDirty && style == mStyle && boxSize == mBox)
        return false;
    // The caller may pass this object's own style, which then needs no copying.
    if (&style != &mStyle)
        mStyle = style;
    mBox = boxSize;
    mDirty = true;
    EnsureBuilt();
    return true;
}

void TextLayout::Build(float fontSize) {
    // The Pango layout is made once and reused by later builds, so each setting below has to be
    // written every time, even when it is the default.
    if (!mImpl->layout)
        mImpl->layout = pango_layout_new(SharedContext());
    PangoLayout* l = mImpl->layout;
    PangoFontDescription* desc = pango_font_description_new();
    const std::string family = mStyle.richText ? mStyle.font : mStyle.font + ",NanumGothic";
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, mStyle.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, mStyle.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, std::max(1.0f, fontSize) * PANGO_SCALE);
    pango_layout_set_font_description(l, desc);
    pango_font_description_free(desc);
    const bool wrap = mStyle.horizontalOverflow == HorizontalWrapMode::Wrap && mBox.x > 0;
    // A width of -1 turns wrapping off, and EnsureBuilt later reads that sign to know who aligns
    // the text. A box 300 wide gives 300 * 1024 = 307200 Pango units.
    pango_layout_set_width(l, wrap ? static_cast<int>(mBox.x * PANGO_SCALE) : -1);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(l, Horizontal(mStyle.alignment));
    // Zero selects Pango's normal line placement; another value is a factor on the line height.
    pango_layout_set_line_spacing(l, mStyle.lineSpacing == 1.0f ? 0.0f : mStyle.lineSpacing);
    bool markupOk = false;
    if (mStyle.richText) {
        const std::string markup = ToMarkup(mStyle.text);
        // Parsed once as a trial, because pango_layout_set_markup only logs a warning on bad
        // markup and would leave the previous text in place.
        if (pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) {
            pango_layout_set_markup(l, markup.c_str(), -1);
            markupOk = true;
        }
    }
    // Also reached when the markup is rejected, for example over an unknown colour name; the text
    // then appears with its tags. The attributes are cleared because an earlier build may have
    // left some on the layout.
    if (!markupOk) {
        pango_layout_set_attributes(l, nullptr);
        pango_layout_set_text(l, mStyle.text.c_str(), -1);
    }
    // Has to come last, as it reads the text, copies the attributes and measures against the width
    // set above.
    if (wrap)
        KeepKoreanWordsWhole(l);
    mUsedSize = fontSize;
}

void TextLayout::EnsureBuilt() {
    if (!mDirty)
        return;
    mDirty = false;
    ++mBuilds;
    // A binary search that takes it that a smaller size fits whenever a larger one does. With
    // sizes 10 to 40 and 27 the largest that fits, it tries 25, 33, 29, 27 and 28. When nothing
    // fits, the smallest size is used.
    if (mStyle.bestFit && mBox.x > 0 && mBox.y > 0) {
        // The largest whole size between minSize and maxSize at which the text fits the box.
        int lo = static_cast<int>(std::ceil(std::max(1.0f, mStyle.minSize)));
        int hi = static_cast<int>(std::floor(std::max(mStyle.maxSize, static_cast<float>(lo))));
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            Build(static_cast<float>(mid));
            const engine::Vector2 s = size();
            if (s.y <= mBox.y && s.x <= mBox.x + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The last size tried need not be the best one, 28 in the example, so the layout is built
        // again.
        Build(static_cast<float>(best));
    } else {
        Build(mStyle.fontSize);
    }
    mImpl->visible = pango_layout_get_text(mImpl->layout);
    const engine::Vector2 s = size();
    float x = 0;
    // Without a width Pango aligns lines only against the longest one, so the block is placed in
    // the box here. In a box 200 wide, text 80 wide starts at 60 when centred and at 120 when
    // right-aligned; text wider than the box gets a negative x.
    if (pango_layout_get_width(mImpl->layout) < 0) {
        const PangoAlignment a = Horizontal(mStyle.alignment);
        if (a == PANGO_ALIGN_CENTER)
            x = (mBox.x - s.x) * 0.5f;
        if (a == PANGO_ALIGN_RIGHT)
            x = mBox.x - s.x;
    }
    const int v = VerticalIndex(mStyle.alignment);
    const float y = v == 0 ? 0.0f : (v == 1 ? (mBox.y - s.y) * 0.5f : mBox.y - s.y);
    mOrigin = {x, y};
}

// Measures the layout as last built and does not call EnsureBuilt; the best-fit search uses it
// between builds. Before the first build it is zero.
engine::Vector2 TextLayout::size() {
    if (!mImpl->layout)
        return {};
    PangoRectangle logical;
    pango_layout_get_extents(mImpl->layout, nullptr, &logical);
    return {static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE};
}

float TextLayout::PreferredWidth(const TextStyle& style) {
    TextLayout probe;
    TextStyle s = style;
    s.bestFit = false;
    // With wrapping off, only line breaks in the text end a line, so this is the width of the
    // longest line.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    probe.Update(s, {0, 0});
    return probe.size().x;
}

float TextLayout::PreferredHeight(const TextStyle& style, float width) {
    TextLayout probe;
    TextStyle s = style;
    s.bestFit = false;
    // The box height of 0 plays no part in the measurement, and a width of 0 or less measures the
    // text unwrapped.
    probe.Update(s, {width, 0});
    return probe.size().y;
}

int TextLayout::lineCount() {
    EnsureBuilt();
    return mImpl->layout ? pango_layout_get_line_count(mImpl->layout) : 0;
}

engine::Vector2 TextLayout::origin() {
    EnsureBuilt();
    return mOrigin;
}

engine::Rect TextLayout::CursorRect(int byteIndex) {
    EnsureBuilt();
    if (!mImpl->layout)
        return {};
    // The index counts bytes of the visible text; its size is allowed and means the place after
    // the last character.
    byteIndex = std::clamp(byteIndex, 0, static_cast<int>(mImpl->visible.size()));
    PangoRectangle pos;
    pango_layout_index_to_pos(mImpl->layout, byteIndex, &pos);
    return {mOrigin.x + static_cast<float>(pos.x) / PANGO_SCALE, mOrigin.y + static_cast<float>(pos.y) / PANGO_SCALE,
            1.0f, static_cast<float>(pos.height) / PANGO_SCALE};
}

int TextLayout::IndexAt(engine::Vector2 point) {
    EnsureBuilt();
    if (!mImpl->layout)
        return 0;
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(mImpl->layout, static_cast<int>((point.x - mOrigin.x) * PANGO_SCALE),
                             static_cast<int>((point.y - mOrigin.y) * PANGO_SCALE), &index, &trailing);
    const char* text = mImpl->visible.c_str();
    const char* p = text + index;
    // Pango returns the start of the character hit and, for a point in its trailing half, how many
    // characters to step over. A hit on the right half of a three-byte syllable at index 3 thus
    // gives 6, the cursor place after it.
    for (int k = 0; k < trailing && *p; ++k)
        p = g_utf8_next_char(p);
    return static_cast<int>(p - text);
}

const std::string& TextLayout::visibleText() {
    EnsureBuilt();
    return mImpl->visible;
}

// The layout stays owned by this object, and its coordinates do not include origin().
PangoLayout* TextLayout::pango() {
    EnsureBuilt();
    return mImpl->layout;
}

}  // namespace graphics
