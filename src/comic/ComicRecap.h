#pragma once
// The analytics recap of a comic, sent when it is saved ("comic_recap") or watched ("comic_watched"): its story and
// title kind, and how many pictures, sounds, stickers, texts, filters, layouts and pages it uses, with their names.
#include <string>

#include "analytics/KorvelTracking.h"
#include "comic/ComicData.h"
#include "platform/engine/GameObject.h"

namespace ComicRecap {

// The recap of `comic` as its view `view` (none: no view is built) shows it, `picturesTaken` being its panels with
// a photo.
KorvelEvent Event(const ComicData& comic, engine::GameObject* view, int picturesTaken, bool save);
// A list of names that each end with a comma, without the commas at its ends.
std::string TrimCommas(const std::string& list);

}  // namespace ComicRecap
