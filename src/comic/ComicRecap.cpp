/*
 * Builds the analytics event for one comic from two sources: the document gives the title, sounds,
 * filters, layouts and music, while stickers and text bubbles are counted in the built view.
 * Without a view those two counts are therefore 0 and their lists empty. Each list is gathered as
 * names that end in a comma and is trimmed just before it is set.
 */
#include "comic/ComicRecap.h"

#include <algorithm>
#include <vector>

#include "comic/ContentCatalogues.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Time.h"
#include "presentation/ComicBook.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "sound/SoundManager.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of accented letters can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    // A character other than whitespace exists here, so this search cannot fail: "  Boom " gives a
    // = 2 and b = 5, hence 4 characters.
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

namespace ComicRecap {

std::string TrimCommas(const std::string& list) {
    const size_t a = list.find_first_not_of(',');
    if (a == std::string::npos)
        return {};
    // For ",A,B," a is 1 and the last index 3, so 3 characters remain, "A,B"; commas between names
    // stay.
    return list.substr(a, list.find_last_not_of(',') - a + 1);
}

// The comic must have its coverData, which is read without a check; `save` changes nothing but the
// event's name.
KorvelEvent Event(const ComicData& comic, engine::GameObject* view, int picturesTaken, bool save) {
    KorvelEvent ev;
    ev.Set("event_name", save ? "comic_recap" : "comic_watched");
    ev.Set("story_id", comic.analyticsStoryId);
    ev.Set("creation_id", comic.coverData->id);
    const std::string title = comic.coverData->storyName.value_or("");
    if (comic.storyStarter()) {
        ev.Set("story_name", title);
    } else {
        const std::string lower = Lower(title);
        ev.Set("story_name", lower == "edit comic" || lower == "take picture" ? "no_title" : "custom_title");
    }
    ev.Set("nb_pictures_taken", picturesTaken);
    int sounds = 0, filters = 0;
    std::string soundNames, filterNames;
    std::vector<EFilter> usedFilters;
    for (const auto& p : comic.panelList) {
        if (!p)
            continue;
        if (p->soundEffect != EPanelSound::None) {
            ++sounds;
            // Without a running SoundManager the name comes from the shared catalogue, so the
            // recap does not need the sound system.
            std::string name = SoundManager::IsInstantiated()
                                   ? SoundManager::Instance()->GetSoundName(p->soundEffect)
                                   : (*ContentCatalogues::Shared().sounds)[p->soundEffect].name;
            // Line breaks inside a name become spaces first, so that the list stays on one line.
            std::replace(name.begin(), name.end(), '\n', ' ');
            soundNames += Trim(name) + ",";
        }
        if (p->filter != EFilter::None) {
            ++filters;
            // Unlike sounds, a filter is named once however often it is used: panels with filters
            // A, A and B count as 3 but list "A,B".
            if (std::find(usedFilters.begin(), usedFilters.end(), p->filter) == usedFilters.end()) {
                usedFilters.push_back(p->filter);
                filterNames += engine::Enum<EFilter>::Name(p->filter) + ",";
            }
        }
    }
    ev.Set("nb_sounds_used", sounds);
    ev.Set("sounds_used", TrimCommas(soundNames));
    const std::vector<StickerElement*> stickers =
        view ? view->GetComponentsInChildren<StickerElement>(true) : std::vector<StickerElement*>{};
    std::string stickerNames;
    for (StickerElement* s : stickers)
        stickerNames += engine::Enum<EStickerList>::Name(s->type) + ",";
    ev.Set("nb_stickers_used", static_cast<int32_t>(stickers.size()));
    ev.Set("stickers_used", TrimCommas(stickerNames));
    int texts = 0;
    std::string textNames;
    if (view && view->GetComponentInChildren<ComicBook>(true)) {
        // Indexed by the bubble's type value, so the order must follow that enum and each of its
        // values needs an entry.
        static constexpr const char* kTypes[] = {"Speech", "Thought", "Narration"};
        for (SpeechElement* bubble : view->GetComponentsInChildren<SpeechElement>()) {
            ++texts;
            textNames += std::string(kTypes[static_cast<int>(bubble->type)]) + ",";
        }
    }
    ev.Set("nb_texts_used", texts);
    ev.Set("texts_used", TrimCommas(textNames));
    ev.Set("nb_filters_used", filters);
    ev.Set("filters_used", TrimCommas(filterNames));
    ev.Set("music_used", engine::Enum<EComicMusic>::Name(comic.backgroundMusic));
    std::string layouts;
    for (EComicLayouts l : comic.layouts)
        layouts += engine::Enum<EComicLayouts>::Name(l) + ",";
    ev.Set("total_nb_layouts", static_cast<int32_t>(comic.layouts.size()));
    ev.Set("layouts_used", TrimCommas(layouts));
    ev.Set("background_color_used", engine::Enum<EColors>::Name(comic.colorSet));
    ev.Set("nb_pages", static_cast<int32_t>(comic.layouts.size()));
    ev.Set("time_spent", engine::Time::time() - comic.timeStarted);
    ev.Set("is_rendered", !comic.coverData->isDraft);
    return ev;
}

}  // namespace ComicRecap
