/*
 * Moves what the app cannot show out of a comic that was read, and merges it back into a copy when
 * the comic is written. TakeUnknownPages and TakePhoto fill the store, FileForm reads it without
 * changing it, and Clear wipes it. The open comic and its file form share panel records, so a
 * photo goes back into a copy of its record and not into the shared one.
 */
#include "comic/ComicKeptAside.h"

#include <string.h>

#include <algorithm>
#include <string>

#include "comic/ComicData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"

namespace {

template <class T>
std::vector<T> Take(std::vector<T>& list, size_t from, size_t to) {
    // Clamping shortens a span that runs past the list. With 3 entries, 2 to 5 takes the last one
    // alone, and 4 to 6 becomes 3 to 3 and takes nothing.
    from = std::min(from, list.size());
    to = std::clamp(to, from, list.size());
    std::vector<T> taken(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(from)),
                         std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(to)));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to));
    return taken;
}

template <class T>
void PutBack(std::vector<T>& list, size_t at, const std::vector<T>& items) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), items.begin(), items.end());
}

// `to` must not exceed the number of counts, which are indexed unchecked. An unknown or negative
// count adds nothing.
size_t Sum(const std::vector<std::optional<int>>& counts, size_t from, size_t to) {
    size_t sum = 0;
    for (size_t k = from; k < to; ++k)
        sum += static_cast<size_t>(std::max(0, counts[k].value_or(0)));
    return sum;
}

}  // namespace

size_t ComicKeptAside::TakeUnknownPages(ComicData& comic, const std::vector<std::optional<int>>& panelCounts) {
    const size_t pages = std::min(panelCounts.size(), comic.layouts.size());
    // `first` starts one past the last page, so it still equals `pages` after the loop when no
    // layout is unknown.
    size_t first = pages, last = 0;
    for (size_t k = 0; k < pages; ++k) {
        if (panelCounts[k])
            continue;
        first = std::min(first, k);
        last = k;
    }
    if (first == pages)
        return 0;
    const size_t total = comic.panelList.size();
    const size_t headEnd = std::min(total, Sum(panelCounts, 0, first));
    // Take counts of 1, unknown and 4. With 10 records the head ends at 1 and the tail starts at
    // 6, so records 1 to 5 go aside. With 3 records the tail would start before the head ends; it
    // is held at 1, and nothing goes aside.
    const size_t tailStart = std::max(headEnd, total - std::min(total, Sum(panelCounts, last + 1, pages)));

    std::string values;
    for (size_t k = first; k <= last; ++k) {
        if (!panelCounts[k])
            values += (values.empty() ? "" : ", ") + std::to_string(engine::ToInt(comic.layouts[k]));
    }
    engine::Debug::LogWarning("Comic " + std::to_string(comic.coverData->id) + ": pages " + std::to_string(first) +
                              " to " + std::to_string(last) + " (layout " + values +
                              ", which this version does not know) are not shown; they are kept as they are, with " +
                              std::to_string(tailStart - headEnd) + " panel records");
    page = first;
    layouts = Take(comic.layouts, first, last + 1);
    thumbnails = Take(comic.layoutThumbnails, first, last + 1);
    records = Take(comic.panelList, headEnd, tailStart);
    return last + 1 - first;
}

void ComicKeptAside::TakePhoto(const std::shared_ptr<ComicPanelData>& record) {
    if (!record || !record->pixels)
        return;
    photos.emplace_back(record, std::move(*record->pixels));
    record->pixels.reset();
}

ComicData ComicKeptAside::FileForm(const ComicData& comic, size_t recordIndex) const {
    ComicData form = comic;
    form.keptAside = {};
    if (!layouts.empty()) {
        const size_t at = std::min(page, form.layouts.size());
        // Thumbnails stay parallel to the pages they belong to, however many the comic has now.
        if (form.layoutThumbnails.size() < at)
            form.layoutThumbnails.resize(at);
        PutBack(form.layouts, at, layouts);
        PutBack(form.layoutThumbnails, at, thumbnails);
        PutBack(form.panelList, recordIndex, records);
    }
    for (const auto& [record, bytes] : photos) {
        if (record->HasPhoto())
            continue;
        // Records are matched by pointer, so the photo of a record that has left the comic is not
        // written.
        auto it = std::find(form.panelList.begin(), form.panelList.end(), record);
        if (it == form.panelList.end())
            continue;
        auto withPhoto = std::make_shared<ComicPanelData>(*record);
        withPhoto->pixels = bytes;
        *it = std::move(withPhoto);
    }
    return form;
}

void ComicKeptAside::Clear() {
    // The bytes are wiped before the final assignment, because that frees the buffers and they can
    // no longer be reached afterwards.
    for (auto& [record, bytes] : photos)
        explicit_bzero(bytes.data(), bytes.size());
    for (auto& thumbnail : thumbnails) {
        if (thumbnail)
            explicit_bzero(thumbnail->data(), thumbnail->size());
    }
    for (auto& record : records) {
        if (record)
            record->Clear();
    }
    *this = {};
}
