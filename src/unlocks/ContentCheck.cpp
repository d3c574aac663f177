/*
 * Checks a content folder for broken references and collects the problems as readable messages
 * instead of stopping at the first. Run loads the catalogues, the units and the localization
 * tables, then walks the entries by kind, compares links that are stored on both sides, and
 * matches marker ids with the units' emblems. The helpers append to the report's one error list,
 * so messages keep the order of the checks. Gaps in languages other than the fallback are kept
 * apart from the errors, and Text turns both into output.
 */
#include "unlocks/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "comic/ContentCatalogues.h"
#include "platform/ar/MarkerDatabase.h"
#include "platform/engine/Files.h"
#include "platform/localization/LocalizationManager.h"
#include "unlocks/UnlockCatalogue.h"

namespace {

namespace fs = std::filesystem;

// A picture or file path relative to the content folder.
void RequireFile(const fs::path& content, const std::string& path, const std::string& where,
                 std::vector<std::string>& errors) {
    // An empty path means the field is unset, which is allowed.
    if (path.empty())
        return;
    std::error_code ec;
    // The path's form is tested before the disk is touched, so a path leading outside is never
    // looked up. With the error code, a failed lookup counts as a missing file instead of
    // throwing.
    if (path.find("..") != std::string::npos || fs::path(path).is_absolute())
        errors.push_back(where + ": the path \"" + path + "\" leaves the content folder. Use a path inside it.");
    else if (!fs::is_regular_file(content / path, ec))
        errors.push_back(where + ": the file \"" + path + "\" does not exist under " + content.string() +
                         ". Add it or fix the path.");
}

// A resource path ("sounds/Pop"): any file of that folder whose name without extension matches.
void RequireResource(const fs::path& content, const std::string& path, const std::string& where,
                     std::vector<std::string>& errors) {
    if (path.empty())
        return;
    // Splits the path into folder and bare name: "sounds/Pop" searches content/sounds and accepts
    // Pop with whichever extension. Subfolders are not searched.
    fs::path p(path);
    std::error_code ec;
    fs::path dir = content / p.parent_path();
    // A folder that does not exist falls through to the same error as a file that does not.
    if (fs::is_directory(dir, ec))
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().stem() == p.filename())
                return;
    errors.push_back(where + ": no file for the resource \"" + path + "\" in " + dir.string() + ". Add " +
                     p.filename().string() + ".<ext> there or fix the path.");
}

// Asks for the fallback language only, so a term translated just in other languages is still an
// error. There is no exemption for an empty term as there is for paths; a caller whose term is
// optional must skip empty ones itself.
void RequireTerm(const std::string& term, const std::string& where, std::vector<std::string>& errors,
                 std::set<std::string>& used) {
    used.insert(term);
    std::string text;
    if (!localization::LocalizationManager::TryGetTranslation(
            term, text, localization::LocalizationManager::FALLBACK_LANGUAGE, false))
        errors.push_back(where + ": the term \"" + term +
                         "\" has no English text. Add it to a table in localization/.");
}

}  // namespace

std::string ContentCheckReport::Text() const {
    std::ostringstream out;
    for (const auto& e : errors)
        out << "error: " << e << "\n";
    for (const auto& [language, keys] : missingTranslations) {
        if (keys.empty())
            continue;
        out << language << ": " << keys.size() << " missing translation" << (keys.size() == 1 ? "" : "s")
            << " (English is shown instead):\n";
        for (const auto& k : keys)
            out << "  " << k << "\n";
    }
    // Only errors decide this line: a report that lists missing translations can still end with
    // "content ok".
    if (errors.empty())
        out << "content ok\n";
    return out.str();
}

// Returns the xml file's ids in ascending order, repeats included, or an empty list when that file
// cannot be read. The dat file's ids serve only for the comparison.
std::vector<int> ContentCheck::ReadMarkerIds(const fs::path& contentDir, std::vector<std::string>& errors) {
    std::vector<int> xmlIds, datIds;
    const fs::path xml = contentDir / "markers" / "QuillmoorComicStudio.xml";
    const fs::path dat = contentDir / "markers" / "QuillmoorComicStudio.dat";
    // The same readers as the scanner's, so the check sees the ids the scanner will accept.
    const auto xs = engine::Files::ReadText(xml);
    if (!xs)
        errors.push_back(xml.string() + ": the marker database is missing. Run `comic-tool markers` to see the ids.");
    else
        xmlIds = ar::MarkerDatabase::ParseXml(*xs, xml.string(), errors);
    const auto ds = engine::Files::ReadText(dat);
    if (!ds)
        errors.push_back(dat.string() + ": the marker database is missing.");
    else
        datIds = ar::MarkerDatabase::ParseList(*ds, dat.string(), errors);
    std::sort(xmlIds.begin(), xmlIds.end());
    std::sort(datIds.begin(), datIds.end());
    // Sorting first makes the order in the files irrelevant, but repeats count: 3, 3 against 3 is
    // a difference. The comparison needs both files, so that one missing file is not also reported
    // as a mismatch.
    if (xs && ds && xmlIds != datIds)
        errors.push_back(
            "markers/: QuillmoorComicStudio.xml and QuillmoorComicStudio.dat list different ids. Keep them the same.");
    // Valid ids run from 0 to one below the code count, so 586 passes and 587 is reported.
    for (int id : xmlIds)
        if (id < 0 || id >= TAG36H11_CODES)
            errors.push_back(xml.string() + ": the id " + std::to_string(id) + " is not a tag36h11 code (0 to 586).");
    return xmlIds;
}

ContentCheckReport ContentCheck::Run(const fs::path& content) {
    ContentCheckReport report;
    auto& errors = report.errors;
    ContentCatalogues catalogues;
    std::shared_ptr<UnlockMap> units;
    try {
        // The checks below read both the catalogues and the units, so a failure in either load
        // ends the run with that single error.
        catalogues = ContentCatalogues::Load(content);
        units = UnlockCatalogue::Load(content);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return report;
    }
    try {
        // Fills the localization manager's shared tables. This has to come before the first
        // RequireTerm, which looks terms up there.
        localization::LocalizationManager::LoadFolder(content / "localization");
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return report;
    }
    std::set<std::string> terms;

    for (EComicLayouts k : engine::Enum<EComicLayouts>::Values())
        RequireFile(content, (*catalogues.layouts)[k].UI_Small,
                    "layouts.json, entry \"" + engine::Enum<EComicLayouts>::Name(k) + "\", field \"UI_Small\"", errors);
    for (EFilter k : engine::Enum<EFilter>::Values()) {
        const auto& f = (*catalogues.filters)[k];
        std::string where = "filters.json, entry \"" + engine::Enum<EFilter>::Name(k) + "\", field ";
        RequireFile(content, f.UI_Thumbnail, where + "\"UI_Thumbnail\"", errors);
        RequireFile(content, f.overlayTemplate, where + "\"overlayTemplate\"", errors);
        RequireTerm(f.Name, where + "\"Name\"", errors, terms);
    }
    for (EComicMusic k : engine::Enum<EComicMusic>::Values()) {
        const auto& m = (*catalogues.music)[k];
        std::string where = "music.json, entry \"" + engine::Enum<EComicMusic>::Name(k) + "\", field ";
        RequireResource(content, m.soundFile, where + "\"soundFile\"", errors);
        RequireTerm(m.localizationName, where + "\"localizationName\"", errors, terms);
    }
    for (EPanelSound k : engine::Enum<EPanelSound>::Values()) {
        const auto& s = (*catalogues.sounds)[k];
        std::string where = "panelsounds.json, entry \"" + engine::Enum<EPanelSound>::Name(k) + "\", field ";
        RequireResource(content, s.clipString, where + "\"clipString\"", errors);
        RequireTerm(s.displayName, where + "\"displayName\"", errors, terms);
        // A sound and its unit name each other. This checks the link from the sound to the unit,
        // for offered sounds only; the unit loop further down checks the way back.
        if (s.IsOffered()) {
            const auto& sounds = (*units)[s.unlock].sound;
            if (std::find(sounds.begin(), sounds.end(), k) == sounds.end())
                errors.push_back(where + "\"unlock\": the unit " + engine::Enum<EUnlocks>::Name(s.unlock) +
                                 " does not list this sound. Add it to the unit's sounds or name the right unit.");
        }
    }
    // Stories store the term without its prefix: a localizationName of "Castle" is looked up as
    // "CONTENT/Castle".
    for (EPremadeStory k : engine::Enum<EPremadeStory>::Values())
        RequireTerm("CONTENT/" + (*catalogues.stories)[k].localizationName,
                    "stories.json, entry \"" + engine::Enum<EPremadeStory>::Name(k) + "\", field \"localizationName\"",
                    errors, terms);
    // A bubble may carry both a term and its own text, and the two must agree in English. Page and
    // panel numbers in the messages count from 0.
    for (const auto& [story, starter] : catalogues.storyStarters)
        for (size_t p = 0; p < starter.pages.size(); ++p)
            for (size_t q = 0; q < starter.pages[p].panels.size(); ++q)
                for (const auto& bubble : starter.pages[p].panels[q].bubbles) {
                    // A bubble without a term has only its own text, so there is nothing to look
                    // up.
                    if (bubble.term.empty())
                        continue;
                    std::string where = "stories/" + (*catalogues.stories)[story].templateLink + ".json, page " +
                                        std::to_string(p) + ", panel " + std::to_string(q) + ", field \"term\"";
                    RequireTerm(bubble.term, where, errors, terms);
                    std::string english;
                    // The texts are compared only when the lookup succeeds, so a missing term
                    // gives the one error from RequireTerm and not a second one here. The
                    // comparison is exact, down to spaces and letter case.
                    if (localization::LocalizationManager::TryGetTranslation(
                            bubble.term, english, localization::LocalizationManager::FALLBACK_LANGUAGE, false) &&
                        english != bubble.text)
                        errors.push_back(where + ": the English text of \"" + bubble.term +
                                         "\" differs from the bubble's text. Make them the same.");
                }
    for (EChromaBackgrounds k : engine::Enum<EChromaBackgrounds>::Values())
        RequireFile(
            content, (*catalogues.backgrounds)[k].image,
            "chromabackgrounds.json, entry \"" + engine::Enum<EChromaBackgrounds>::Name(k) + "\", field \"image\"",
            errors);
    // Stickers are walked as a list, not by enum value, so this checks the entries that are
    // present and does not notice a sticker type without one.
    for (const Sticker& s : catalogues.stickers->list) {
        std::string where = "stickers.json, entry \"" + engine::Enum<EStickerList>::Name(s.m_Type) + "\", field ";
        RequireFile(content, s.m_StickerImage, where + "\"image\"", errors);
        RequireFile(content, s.m_Thumbnail, where + "\"thumbnail\"", errors);
    }

    // Collects the marker ids the units use, for the comparison with the marker database after
    // this loop.
    std::set<int> emblems;
    for (EUnlocks k : engine::Enum<EUnlocks>::Values()) {
        const Unlockable& u = (*units)[k];
        std::string where = "unlockables.json, entry \"" + engine::Enum<EUnlocks>::Name(k) + "\", field ";
        for (auto* p : {&u.UI_BlockIcon, &u.UI_Sticker, &u.UI_Sticker2, &u.UI_ToyUnlockable}) {
            // Finds the field's name by comparing addresses, not contents, so two fields holding
            // the same path still get their own names in the messages.
            const char* field = p == &u.UI_BlockIcon  ? "UI_BlockIcon"
                                : p == &u.UI_Sticker  ? "UI_Sticker"
                                : p == &u.UI_Sticker2 ? "UI_Sticker2"
                                                      : "UI_ToyUnlockable";
            RequireFile(content, *p, where + "\"" + field + "\"", errors);
        }
        // An index that is too high is reported but still collected below, so it can also show up
        // as a difference from the marker database. Negative values mean no marker and are left
        // out.
        if (u.emblemIndex >= TAG36H11_CODES)
            errors.push_back(where + "\"emblemIndex\": " + std::to_string(u.emblemIndex) +
                             " is not a tag36h11 code. Use 0 to 586, or -1 for no marker.");
        if (u.emblemIndex >= 0)
            emblems.insert(u.emblemIndex);
        // The unit refers to its story twice, by index and by link; both must lead to the same
        // story. Units without a story starter are skipped, so their storyIndex is not used.
        if (u.HasStoryStarter() && (*catalogues.stories)[u.storyIndex].templateLink != u.UI_StoryStarter)
            errors.push_back(where + "\"UI_StoryStarter\": \"" + u.UI_StoryStarter +
                             "\" is not the story of storyIndex " + engine::Enum<EPremadeStory>::Name(u.storyIndex) +
                             ". Name that story's templateLink.");
        // The way back of the link: each sound a unit lists must name that unit as its unlock. A
        // sound listed by two units therefore fails for at least one of them.
        for (EPanelSound s : u.sound)
            if ((*catalogues.sounds)[s].unlock != k)
                errors.push_back(where + "\"sound\": " + engine::Enum<EPanelSound>::Name(s) +
                                 " is opened by another unit in panelsounds.json. Make the two files agree.");
    }
    std::vector<int> markerIds = ReadMarkerIds(content, errors);
    // Compared as sets, so order and repeats do not matter: 7, 3, 7 matches emblems 3 and 7. An
    // unreadable xml file gives an empty list, which is reported here too as soon as one unit has
    // an emblem.
    if (std::set<int>(markerIds.begin(), markerIds.end()) != emblems)
        errors.push_back(
            "markers/QuillmoorComicStudio.xml: the registered ids differ from the toys' emblemIndex values "
            "in unlockables.json. List every toy's marker id once.");

    for (const auto& lang : localization::LocalizationManager::Languages()) {
        // The fallback language is what users see when a translation is missing, so its own gaps
        // are errors. Gaps elsewhere are only noted by language, and a complete language gets an
        // empty list that Text leaves out.
        if (lang.name == localization::LocalizationManager::FALLBACK_LANGUAGE) {
            for (const auto& key : localization::LocalizationManager::MissingTranslations(lang.name))
                errors.push_back("localization/: the term \"" + key + "\" has no English text. Every term needs one.");
            continue;
        }
        report.missingTranslations[lang.name] = localization::LocalizationManager::MissingTranslations(lang.name);
    }
    return report;
}
