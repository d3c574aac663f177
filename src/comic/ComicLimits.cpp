/*
 * Shortens an oversized comic in place, from the outside in: pages first, then panel records, the
 * title, and finally the stickers, bubbles and texts of the records that remain. Entries are
 * dropped from the end of a list, so what is kept stays in its order. Texts are measured in UTF-8
 * characters but cut at a byte position, which PrefixBytes finds.
 */
#include "comic/ComicLimits.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace {

// Cuts a list to `limit` entries; true when it was longer.
template <class T>
bool CutList(std::vector<T>& list, size_t limit) {
    if (list.size() <= limit)
        return false;
    list.resize(limit);
    return true;
}

}  // namespace

bool ComicLimits::CutText(std::optional<std::string>& text) {
    if (!text)
        return false;
    const size_t keep = PrefixBytes(*text, TEXT_LIMIT);
    if (keep == text->size())
        return false;
    // The cut falls where a character starts, so no multi-byte character is split.
    text->resize(keep);
    return true;
}

size_t ComicLimits::PrefixBytes(const std::string& text, size_t limit) {
    size_t characters = 0;
    // For the bytes 61 C3 A9 62 and a limit of 2, characters start at bytes 0, 1 and 3. The start
    // at byte 3 is the third, so 3 is returned and the two-byte character stays whole.
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that does not continue the one before (10xxxxxx).
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == limit)
            return i;
    }
    return text.size();
}

bool ComicLimits::CutToLimits(ComicData& comic, size_t recordsShown) {
    const std::string name = "Comic " + std::to_string(comic.coverData->id);
    bool cut = false;
    auto report = [&](const std::string& what) {
        engine::Debug::LogWarning(name + " " + what);
        cut = true;
    };

    const size_t pages = comic.layouts.size();
    const bool pagesCut = CutList(comic.layouts, MAX_PAGES);
    CutList(comic.layoutThumbnails, MAX_PAGES);
    if (pagesCut)
        report("has " + std::to_string(pages) + " pages, more than the " + std::to_string(MAX_PAGES) +
               " the app makes: the first " + std::to_string(MAX_PAGES) + " are kept");
    const size_t records = comic.panelList.size();
    // Surplus records alone are tolerated up to MAX_RECORDS: 20 records where the pages show 18
    // stay as they are, while 30 are cut to 18. Once pages were cut, any surplus goes, since it
    // belonged to them.
    if ((pagesCut || records > MAX_RECORDS) && CutList(comic.panelList, recordsShown))
        report("has " + std::to_string(records) + " panel records where its pages show " +
               std::to_string(recordsShown) + ": the others are left out");

    if (CutText(comic.coverData->storyName))
        report("has a title longer than " + std::to_string(TEXT_LIMIT) + " characters: it is cut to them");
    for (size_t p = 0; p < comic.panelList.size(); ++p) {
        ComicPanelData* panel = comic.panelList[p].get();
        if (!panel)
            continue;
        const std::string where = "panel record " + std::to_string(p);
        const size_t stickers = panel->stickerList.size(), bubbles = panel->narrationList.size();
        if (CutList(panel->stickerList, MAX_STICKERS))
            report(where + " has " + std::to_string(stickers) + " stickers: the first " + std::to_string(MAX_STICKERS) +
                   " are kept");
        if (CutList(panel->narrationList, MAX_BUBBLES))
            report(where + " has " + std::to_string(bubbles) + " bubbles: the first " + std::to_string(MAX_BUBBLES) +
                   " are kept");
        // Long texts are counted first, so a panel gives one warning however many of its bubbles
        // were cut.
        size_t longTexts = 0;
        for (auto& bubble : panel->narrationList)
            longTexts += bubble && CutText(bubble->text) ? 1 : 0;
        if (longTexts > 0)
            report(where + " has " + std::to_string(longTexts) + " bubble texts longer than " +
                   std::to_string(TEXT_LIMIT) + " characters: they are cut to them");
    }
    return cut;
}
