#pragma once
// What saving the current comic did. The comic file is written first and the comic list after it, so that the
// list never shows what the comic file does not hold:
// - `Saved`: both were written;
// - `Unchanged`: the comic was cut to the app's limits when it was read and has not been changed since, so its
//   file is left as it is (a save would write the cut comic over the whole one);
// - `ListNotWritten`: the comic file was written but the list was not (the next start lists the comic again);
// - `ComicFileNotWritten`: the comic file could not be written (a full disk, a read-only folder); nothing was;
// - `NoComic`: there is no current comic.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(ESaveResult, int32_t, Saved, Unchanged, ListNotWritten, ComicFileNotWritten, NoComic)

// Whether the comic's own file holds the comic after a save with this result.
inline bool ComicFileHoldsComic(ESaveResult result) {
    return result == ESaveResult::Saved || result == ESaveResult::Unchanged || result == ESaveResult::ListNotWritten;
}
