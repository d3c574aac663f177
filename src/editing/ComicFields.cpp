/*
 * Compares the values of a comic before and after a change and keeps only the fields that differ.
 * Changes passes each field through Diff, and panel elements are compared by their records and
 * their drawing order, so a reordering alone also counts as a change.
 */
#include "editing/ComicFields.h"

#include <algorithm>
#include <memory>

namespace {

template <class T>
bool SameEntries(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    // A shared entry matches by pointer without comparing contents; otherwise both must exist and
    // be equal. Lists of different lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || (x && y && *x == *y); });
}

// Sets the field in both halves when the two values differ.
template <class T>
void Diff(const std::optional<T>& before, const std::optional<T>& after, std::optional<T>& outBefore,
          std::optional<T>& outAfter) {
    if (before && after && *before == *after)
        return;
    if (!before && !after)
        return;
    // If just one side is set, the other half stays empty.
    outBefore = before;
    outAfter = after;
}

}  // namespace

bool PanelElements::operator==(const PanelElements& other) const {
    return order == other.order && SameRecords(other);
}

bool PanelElements::SameRecords(const PanelElements& other) const {
    return SameEntries(stickers, other.stickers) && SameEntries(bubbles, other.bubbles);
}

std::pair<ComicFields, ComicFields> ComicFields::Changes(const ComicFields& before, const ComicFields& after) {
    std::pair<ComicFields, ComicFields> out;
    Diff(before.elements, after.elements, out.first.elements, out.second.elements);
    Diff(before.sound, after.sound, out.first.sound, out.second.sound);
    Diff(before.filter, after.filter, out.first.filter, out.second.filter);
    Diff(before.colorSet, after.colorSet, out.first.colorSet, out.second.colorSet);
    Diff(before.title, after.title, out.first.title, out.second.title);
    Diff(before.music, after.music, out.first.music, out.second.music);
    return out;
}
