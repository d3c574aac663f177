/*
 * Turns the JSON content files into typed maps and story pages, stopping with an exception at the
 * first fault it meets. Load fills the maps from their catalogues, then follows each story's
 * templateLink to its page file and checks the pages against the layouts, so layouts and stories
 * must be filled before that stage. The enum-keyed readers give ReadEnumCatalogue a lambda that
 * makes one value from one entry, and the resulting key and value lists go through ToLists to
 * Fill. Stickers and story pages are walked by hand. Shared keeps one loaded result for the
 * process.
 */
#include "comic/ContentCatalogues.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Application.h"

namespace {

// Keys and values stay matched by index: keys[i] belongs to values[i]. The pair is taken by value
// so both vectors can be moved on without copying their elements.
template <class E, class V>
CatalogueLists<E, V> ToLists(std::pair<std::vector<E>, std::vector<V>> p) {
    return {std::move(p.first), std::move(p.second)};
}

bool InUnit(float v) {
    return std::isfinite(v) && v >= -1e-4f && v <= 1.0001f;
}

void CheckUnitPoint(const CatalogueEntry& e, const char* field, engine::Vector2 p) {
    if (!InUnit(p.x) || !InUnit(p.y))
        e.Fail(field, "has a point outside the page", "Use page-relative coordinates from 0 to 1.");
}

// The entry's "position": a panel-relative point [x, y] with both numbers in 0..1.
engine::Vector2 PanelPoint(const CatalogueEntry& e, engine::Vector2 aDefault) {
    if (!e.Has("position"))
        return aDefault;
    const auto& v = e.json()["position"];
    // The tests run left to right, so each element is known to exist and to be a number before it
    // is converted. A text such as "0.5" therefore ends in Fail and not in a conversion error.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !InUnit(v[0].get<float>()) ||
        !InUnit(v[1].get<float>()))
        e.Fail("position", "is not a point inside the panel", "Write [x, y] with numbers from 0 to 1.");
    return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

CatalogueLists<EComicLayouts, ComicLayout> ContentCatalogues::ReadLayouts(const CatalogueFile& file,
                                                                          engine::Vector2* pageSize,
                                                                          engine::Vector2* storyPageSize) {
    // An absent field leaves the caller's size untouched, so Load keeps 1433 x 2050 for pageSize
    // unless the file overrides it. A field that is present is checked even when out is null.
    auto readSize = [&](const char* field, engine::Vector2* out) {
        auto size = file.json().find(field);
        if (size == file.json().end())
            return;
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number() ||
            (*size)[0].get<float>() <= 0 || (*size)[1].get<float>() <= 0)
            throw std::runtime_error(file.fileName() + ", field \"" + field +
                                     "\": it is not a size. Write [width, height] with positive numbers.");
        if (out)
            *out = {(*size)[0].get<float>(), (*size)[1].get<float>()};
    };
    readSize("pageSize", pageSize);
    readSize("storyPageSize", storyPageSize);
    return ToLists(file.ReadEnumCatalogue<EComicLayouts, ComicLayout>("layouts", "layout", [](const CatalogueEntry& e) {
        e.AllowOnly({"layout", "name", "active", "pageTemplate", "UI_Small", "UI_NewLarge", "panelCount", "duration",
                     "panels"});
        // Each getter receives the field's current value as its fallback, so a key left out of the
        // JSON keeps ComicLayout's initial value. The range checks below cover fallbacks as well.
        ComicLayout l;
        l.name = e.String("name", l.name);
        l.active = e.Bool("active", l.active);
        l.pageTemplate = e.String("pageTemplate", l.pageTemplate);
        l.UI_Small = e.String("UI_Small", l.UI_Small);
        l.UI_NewLarge = e.String("UI_NewLarge", l.UI_NewLarge);
        l.panelCount = e.Int("panelCount", l.panelCount);
        l.duration = e.Float("duration", l.duration);
        if (l.panelCount < 1 || l.panelCount > MAX_PANELS)
            e.Fail("panelCount", "is " + std::to_string(l.panelCount), "A page has 1 to 6 panels.");
        // Writing the test as !(x > 0) also catches NaN, for which x <= 0 would be false; the
        // second half rejects infinity.
        if (!(l.duration > 0) || !std::isfinite(l.duration))
            e.Fail("duration", "is not a positive number of seconds", "Give the page a duration above 0.");
        for (const CatalogueEntry& p : e.Children("panels")) {
            p.AllowOnly({"rect", "shape"});
            ComicLayoutPanel panel;
            panel.rect = p.Rect("rect");
            panel.shape = p.Points("shape");
            // Both corners are tested, so x 0.6 with width 0.5 fails because the right edge is
            // 1.1. A zero or negative width can leave both edges within 0..1 and needs its own
            // test.
            if (!InUnit(panel.rect.x) || !InUnit(panel.rect.y) || !InUnit(panel.rect.xMax()) ||
                !InUnit(panel.rect.yMax()) || panel.rect.width <= 0 || panel.rect.height <= 0)
                p.Fail("rect", "is not a rectangle inside the page",
                       "Use page-relative numbers from 0 to 1 with a positive width and height.");
            if (!panel.shape.empty() && panel.shape.size() < 3)
                p.Fail("shape", "has fewer than three points", "Give a slanted panel at least three corners.");
            for (auto pt : panel.shape) {
                CheckUnitPoint(p, "shape", pt);
                // The corners may overshoot the rect by 0.001: with a rect from x 0.1 to 0.5,
                // 0.5005 passes and 0.51 fails. Only containment is tested, so a rect larger than
                // the shape's bounding box is accepted as well.
                if (pt.x < panel.rect.xMin() - 1e-3f || pt.x > panel.rect.xMax() + 1e-3f ||
                    pt.y < panel.rect.yMin() - 1e-3f || pt.y > panel.rect.yMax() + 1e-3f)
                    p.Fail("shape", "has a corner outside the panel's rect", "Make rect the shape's bounding box.");
            }
            l.panels.push_back(std::move(panel));
        }
        // CheckStoryStarters compares story pages with panelCount alone, never with this list, so
        // the two must agree here. Three entries under a panelCount of 4 fail.
        if (static_cast<int>(l.panels.size()) != l.panelCount)
            e.Fail("panels",
                   "lists " + std::to_string(l.panels.size()) + " panels but panelCount is " +
                       std::to_string(l.panelCount),
                   "Give one panel entry per panel.");
        return l;
    }));
}

CatalogueLists<EColors, ColorSet> ContentCatalogues::ReadColors(const CatalogueFile& file) {
    return ToLists(file.ReadEnumCatalogue<EColors, ColorSet>("colors", "color", [](const CatalogueEntry& e) {
        e.AllowOnly({"color", "name", "mainColor", "secondaryColor"});
        ColorSet c;
        c.name = e.String("name", "");
        if (!e.Has("mainColor"))
            e.Fail("mainColor", "is missing", "Give the set its main colour as \"#RRGGBB\".");
        if (!e.Has("secondaryColor"))
            e.Fail("secondaryColor", "is missing", "Give the set its secondary colour as \"#RRGGBB\".");
        c.mainColor = e.Color("mainColor", c.mainColor);
        c.secondaryColor = e.Color("secondaryColor", c.secondaryColor);
        return c;
    }));
}

CatalogueLists<EFilter, PanelFilter> ContentCatalogues::ReadFilters(const CatalogueFile& file) {
    return ToLists(file.ReadEnumCatalogue<EFilter, PanelFilter>("filters", "filter", [](const CatalogueEntry& e) {
        e.AllowOnly({"filter", "Name", "UI_Thumbnail", "enabled", "colorAdd", "colorMultiply", "colorMultiplyGradient",
                     "gradientOffset", "gradientPower", "vignettePower", "vignetteStregth", "overlayTemplate"});
        PanelFilter f;
        f.Name = e.String("Name", f.Name);
        f.UI_Thumbnail = e.ResourcePath("UI_Thumbnail", f.UI_Thumbnail);
        f.enabled = e.Bool("enabled", f.enabled);
        f.colorAdd = e.Color("colorAdd", f.colorAdd);
        f.colorMultiply = e.Color("colorMultiply", f.colorMultiply);
        f.colorMultiplyGradient = e.Color("colorMultiplyGradient", f.colorMultiplyGradient);
        f.gradientOffset = e.Float("gradientOffset", f.gradientOffset);
        f.gradientPower = e.Float("gradientPower", f.gradientPower);
        f.vignettePower = e.Float("vignettePower", f.vignettePower);
        f.vignetteStregth = e.Float("vignetteStregth", f.vignetteStregth);
        f.overlayTemplate = e.ResourcePath("overlayTemplate", f.overlayTemplate);
        // The accepted range is half open: 0 and 0.99 pass, 1 fails. This check and the three
        // below state the accepted range and negate it, so NaN, which fails every ordered
        // comparison, is rejected too.
        if (!(f.gradientOffset >= 0 && f.gradientOffset < 1))
            e.Fail("gradientOffset", "is outside 0..1",
                   "Use a value from 0 (gradient starts at the bottom) to below 1.");
        if (!(f.gradientPower > 0 && f.gradientPower <= 16))
            e.Fail("gradientPower", "is not in (0, 16]", "Use a positive exponent, 1 for a straight gradient.");
        if (!(f.vignettePower > 0 && f.vignettePower <= 16))
            e.Fail("vignettePower", "is not in (0, 16]", "Use a positive exponent, 1 for a soft vignette.");
        if (!(f.vignetteStregth >= 0 && f.vignetteStregth <= 1))
            e.Fail("vignetteStregth", "is outside 0..1", "Use 0 for no vignette up to 1 for black corners.");
        return f;
    }));
}

CatalogueLists<EComicMusic, ComicMusic> ContentCatalogues::ReadMusic(const CatalogueFile& file) {
    return ToLists(file.ReadEnumCatalogue<EComicMusic, ComicMusic>("music", "music", [](const CatalogueEntry& e) {
        e.AllowOnly({"music", "soundFile", "name", "localizationName"});
        ComicMusic m;
        m.soundFile = e.ResourcePath("soundFile", m.soundFile);
        m.name = e.String("name", m.name);
        m.localizationName = e.String("localizationName", m.localizationName);
        return m;
    }));
}

CatalogueLists<EPanelSound, PanelSound> ContentCatalogues::ReadPanelSounds(const CatalogueFile& file) {
    return ToLists(file.ReadEnumCatalogue<EPanelSound, PanelSound>("sounds", "sound", [](const CatalogueEntry& e) {
        e.AllowOnly({"sound", "name", "displayName", "clipString", "unlock", "describe"});
        PanelSound s;
        s.name = e.String("name", s.name);
        s.displayName = e.String("displayName", s.displayName);
        s.clipString = e.ResourcePath("clipString", s.clipString);
        s.unlock = e.Enum<EUnlocks>("unlock", s.unlock, true);
        return s;
    }));
}

CatalogueLists<EPremadeStory, PremadeStoryData> ContentCatalogues::ReadStories(const CatalogueFile& file) {
    return ToLists(
        file.ReadEnumCatalogue<EPremadeStory, PremadeStoryData>("stories", "story", [](const CatalogueEntry& e) {
            e.AllowOnly({"story", "templateLink", "localizationName", "colorSet", "analyticsStoryId"});
            PremadeStoryData d;
            d.templateLink = e.RequiredResourcePath("templateLink");
            d.localizationName = e.RequiredString("localizationName");
            d.colorSet = e.RequiredEnum<EColors>("colorSet");
            d.analyticsStoryId = e.RequiredInt("analyticsStoryId");
            // Load appends ".json" to this name and looks directly in the stories folder.
            // "PirateTreasure" passes; "../PirateTreasure" would leave the folder and
            // "PirateTreasure.json" would get its extension twice, so both fail.
            if (d.templateLink.empty() || d.templateLink.find_first_of("/\\.") != std::string::npos)
                e.Fail("templateLink", "is not a plain name", "Use the story file's name without folder or extension.");
            return d;
        }));
}

CatalogueLists<EChromaBackgrounds, ChromaBackground> ContentCatalogues::ReadChromaBackgrounds(
    const CatalogueFile& file) {
    return ToLists(file.ReadEnumCatalogue<EChromaBackgrounds, ChromaBackground>(
        "backgrounds", "background", [](const CatalogueEntry& e) {
            e.AllowOnly({"background", "backgroundLocation", "name", "image", "look"});
            ChromaBackground b;
            b.backgroundLocation = e.RequiredResourcePath("backgroundLocation");
            b.image = e.RequiredResourcePath("image");
            return b;
        }));
}

StickerLibrary ContentCatalogues::ReadStickers(const CatalogueFile& file) {
    StickerLibrary library;
    const auto& kinds = engine::Enum<EStickerList>::Values();
    // The kinds in the order of Values(), without Not_Set, whose value -1 can't be a list
    // position. Entry i of the file must be expected[i], which is what lets a kind's value serve
    // as its index into the list.
    std::vector<EStickerList> expected;
    for (auto k : kinds)
        if (k != EStickerList::Not_Set)
            expected.push_back(k);
    auto entries = file.Entries("list", "type");
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        e.AllowOnly({"type", "name", "image", "thumbnail", "showInUI", "look"});
        Sticker s;
        s.m_Type = e.RequiredEnum<EStickerList>("type");
        // The bound is tested first, so an extra entry past the last kind never indexes expected.
        // The check also rules out duplicates and gaps: a second Boom at position 3 fails because
        // Wow belongs there, and leaving out Pow makes Boom fail at position 1.
        if (i >= expected.size() || s.m_Type != expected[i])
            e.Fail("type", "is at position " + std::to_string(i),
                   i < expected.size()
                       ? "Position " + std::to_string(i) + " must hold " +
                             engine::Enum<EStickerList>::Name(expected[i]) + "; keep the list in EStickerList order."
                       : std::string("The list has more entries than EStickerList has kinds."));
        s.m_Name = e.RequiredString("name");
        s.m_StickerImage = e.RequiredResourcePath("image");
        s.m_Thumbnail = e.ResourcePath("thumbnail", s.m_StickerImage);
        s.m_ShowInUI = e.Bool("showInUI", true);
        library.list.push_back(std::move(s));
    }
    // Each accepted entry matched its position, so the list is a correct prefix of expected and
    // can only be too short here. Its size is then the index of the first missing kind: after 46
    // entries, expected[46] is Castle.
    if (library.list.size() != expected.size())
        throw std::runtime_error(file.fileName() + ", list \"list\": there is no entry for EStickerList." +
                                 engine::Enum<EStickerList>::Name(expected[library.list.size()]) +
                                 ". Add one entry per sticker kind, in EStickerList order.");
    return library;
}

StoryStarter ContentCatalogues::ReadStoryStarter(const CatalogueFile& file) {
    CatalogueEntry root(file.json(), file.fileName(), "story");
    root.AllowOnly({"about", "story", "title", "music", "pages"});
    StoryStarter s;
    s.story = root.RequiredEnum<EPremadeStory>("story");
    s.title = root.RequiredString("title");
    s.music = root.Enum<EComicMusic>("music", EComicMusic::None);
    for (const CatalogueEntry& p : root.Children("pages")) {
        p.AllowOnly({"layout", "panels"});
        StoryStarterPage page;
        page.layout = p.RequiredEnum<EComicLayouts>("layout");
        // The number of panels isn't compared with the layout here, because this static reader has
        // no access to the loaded layouts; CheckStoryStarters does it afterwards.
        for (const CatalogueEntry& q : p.Children("panels")) {
            q.AllowOnly({"sound", "filter", "bubbles", "stickers"});
            StoryStarterPanel panel;
            panel.soundEffect = q.Enum<EPanelSound>("sound", EPanelSound::None);
            panel.filter = q.Enum<EFilter>("filter", EFilter::None);
            for (const CatalogueEntry& b : q.Children("bubbles")) {
                b.AllowOnly({"type", "text", "term", "position", "scale", "rotation", "tail"});
                StoryStarterBubble bubble;
                // A bubble without the key is a Speech bubble. The word is stored as a number, 0
                // to 2, and compared exactly, so "speech" is refused.
                std::string type = b.String("type", "Speech");
                if (type == "Speech")
                    bubble.type = 0;
                else if (type == "Thought")
                    bubble.type = 1;
                else if (type == "Narration")
                    bubble.type = 2;
                else
                    b.Fail("type", "\"" + type + "\" is not a bubble kind",
                           "Use \"Speech\", \"Thought\" or \"Narration\".");
                bubble.text = b.RequiredString("text");
                if (bubble.text.empty())
                    b.Fail("text", "is empty", "Give the bubble its words.");
                bubble.term = b.String("term", "");
                bubble.position = PanelPoint(b, bubble.position);
                bubble.scale = b.Float("scale", bubble.scale);
                bubble.rotation = b.Float("rotation", bubble.rotation);
                bubble.tail = b.Int("tail", bubble.tail);
                if (bubble.tail < 0 || bubble.tail > 3)
                    b.Fail("tail", "is outside 0..3", "Use one of the four tail positions 0 to 3.");
                if (!(bubble.scale > 0 && bubble.scale <= 3))
                    b.Fail("scale", "is not in (0, 3]", "Use a scale around 1.");
                panel.bubbles.push_back(std::move(bubble));
            }
            for (const CatalogueEntry& k : q.Children("stickers")) {
                k.AllowOnly({"sticker", "position", "scale", "rotation"});
                StoryStarterSticker st;
                st.sticker = k.RequiredEnum<EStickerList>("sticker");
                // Not_Set is a member of EStickerList, so the enum type alone doesn't rule it out,
                // but ReadStickers gives it no library entry and there would be no picture to
                // show.
                if (st.sticker == EStickerList::Not_Set)
                    k.Fail("sticker", "is Not_Set", "Name a sticker kind.");
                st.position = PanelPoint(k, st.position);
                st.scale = k.Float("scale", st.scale);
                st.rotation = k.Float("rotation", st.rotation);
                if (!(st.scale > 0 && st.scale <= 3))
                    k.Fail("scale", "is not in (0, 3]", "Use a scale around 0.5.");
                panel.stickers.push_back(std::move(st));
            }
            page.panels.push_back(std::move(panel));
        }
        s.pages.push_back(std::move(page));
    }
    if (s.pages.empty())
        root.Fail("pages", "is empty", "Give the story at least one page.");
    return s;
}

// Needs layouts, stories and storyStarters filled, as it looks up each story's key in
// storyStarters and each page's layout in layouts. It walks the keys of the stories map, so a
// starter without a catalogue entry isn't visited.
void ContentCatalogues::CheckStoryStarters() const {
    for (size_t i = 0; i < stories->m_SerializedT.size(); ++i) {
        const EPremadeStory key = stories->m_SerializedT[i];
        const auto& data = (*stories)[key];
        std::string file = data.templateLink + ".json";
        auto it = storyStarters.find(key);
        if (it == storyStarters.end())
            throw std::runtime_error("stories/" + file + ": the story starter " +
                                     engine::Enum<EPremadeStory>::Name(key) +
                                     " has no pages. Write the file its templateLink names.");
        const StoryStarter& s = it->second;
        for (size_t p = 0; p < s.pages.size(); ++p) {
            const ComicLayout& layout = (*layouts)[s.pages[p].layout];
            // A story page with four panels on a layout whose panelCount is 3 stops here. The page
            // number in the message counts from 0, so pages[1] is the second page.
            if (static_cast<int>(s.pages[p].panels.size()) != layout.panelCount)
                throw std::runtime_error("stories/" + file + ", entry \"story/pages[" + std::to_string(p) +
                                         "]\", field \"panels\": the page has " +
                                         std::to_string(s.pages[p].panels.size()) + " panels but layout " +
                                         engine::Enum<EComicLayouts>::Name(s.pages[p].layout) + " has " +
                                         std::to_string(layout.panelCount) + ". Give one panel per layout panel.");
        }
    }
}

// The catalogue lines may change places among themselves, but stories must be filled before the
// loop below and layouts before CheckStoryStarters. An exception at any step leaves the caller
// without a result, because c is local.
ContentCatalogues ContentCatalogues::Load(const std::filesystem::path& contentDir) {
    ContentCatalogues c;
    const auto dir = contentDir / "catalogues";
    Fill(*c.layouts, ReadLayouts(CatalogueFile::Load(dir / "layouts.json"), &c.pageSize, &c.storyPageSize));
    Fill(*c.colors, ReadColors(CatalogueFile::Load(dir / "colors.json")));
    Fill(*c.filters, ReadFilters(CatalogueFile::Load(dir / "filters.json")));
    Fill(*c.music, ReadMusic(CatalogueFile::Load(dir / "music.json")));
    Fill(*c.sounds, ReadPanelSounds(CatalogueFile::Load(dir / "panelsounds.json")));
    Fill(*c.stories, ReadStories(CatalogueFile::Load(dir / "stories.json")));
    Fill(*c.backgrounds, ReadChromaBackgrounds(CatalogueFile::Load(dir / "chromabackgrounds.json")));
    *c.stickers = ReadStickers(CatalogueFile::Load(dir / "stickers.json"));
    // Every EPremadeStory member is visited, not just the keys found in the catalogue, so each one
    // needs its own page file.
    for (EPremadeStory key : engine::Enum<EPremadeStory>::Values()) {
        const auto path = contentDir / "stories" / ((*c.stories)[key].templateLink + ".json");
        StoryStarter s = ReadStoryStarter(CatalogueFile::Load(path));
        // The file states which story it is, and this must match the key that led here. Two
        // catalogue entries that link to the same file can't both pass: its single story value
        // matches one key, and the other throws.
        if (s.story != key)
            throw std::runtime_error("stories/" + path.filename().string() +
                                     ", field \"story\": the file is the story " +
                                     engine::Enum<EPremadeStory>::Name(s.story) + " but the catalogue links it to " +
                                     engine::Enum<EPremadeStory>::Name(key) + ". Fix one of the two.");
        // s.story equals key at this point, so each pass of the loop adds a new map entry.
        c.storyStarters.emplace(s.story, std::move(s));
    }
    c.CheckStoryStarters();
    return c;
}

ContentCatalogues& ContentCatalogues::Shared() {
    // Initialised on the first call, once even if several threads arrive together. If Load throws,
    // the next call tries again. After a success the path isn't read again. Callers get a mutable
    // reference, so a change made by one is seen by the others.
    static ContentCatalogues shared = Load(engine::Application::streamingAssetsPath());
    return shared;
}
