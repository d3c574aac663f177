/*
 * Turns comics, comic lists and unlock records into JSON and rebuilds them from it. Recognise
 * looks at the root of a graph and tells the caller which From function fits. The From functions
 * copy fields out as they stand, while the To functions hold each object to its exact field set
 * and then read the values through typed helpers. The path of the current element is passed down
 * and grows on the way, so the first problem throws with its place and no partly built record is
 * returned. A comic's cover and an entry of the list go through the same pair of helpers.
 */
#include "ComicJson.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>

#include "comic/EStickerList.h"
#include "platform/engine/Enum.h"
#include "platform/serialization/Decoder.h"

using Json = ComicJson::Json;

namespace {

// Gives messages such as "JSON comic.panelList[2].filter: expected an integer". It never returns,
// so callers go straight on to use a value after its check.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("JSON " + where + ": " + what);
}

// Checks that an object has exactly these fields.
void Fields(const Json& j, const std::string& where, std::initializer_list<const char*> names) {
    // This has to come first, because items() also walks arrays and would offer their indexes as
    // field names.
    if (!j.is_object())
        Fail(where, "expected an object");
    std::set<std::string> known(names.begin(), names.end());
    // Unknown names are looked for before missing ones, so a misspelt field is reported by the
    // spelling found in the file.
    for (const auto& [key, value] : j.items()) {
        if (!known.count(key))
            Fail(where, "unknown field \"" + key + "\"");
    }
    // Callers rely on this loop: they later use [] on a const object, which is undefined behaviour
    // in nlohmann for a key that is absent.
    for (const char* n : names) {
        if (!j.contains(n))
            Fail(where, "missing field \"" + std::string(n) + "\"");
    }
}

// A number written as 3.0 is refused as well, since the parser stores it as floating point.
int32_t Int(const Json& j, const char* field, const std::string& where) {
    const Json& v = j.at(field);
    if (!v.is_number_integer())
        Fail(where + "." + field, "expected an integer");
    // Reading 64 bits first lets the range test see the real value: 2147483648 is refused here,
    // while a direct 32-bit read would turn it into -2147483648.
    auto x = v.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
        Fail(where + "." + field, "integer out of the 32-bit range");
    }
    return static_cast<int32_t>(x);
}

// A value of an enumeration, refused with the field's name unless E has a member of that value.
template <class E>
E EnumOf(int64_t v, const std::string& where) {
    // The range test must stay to the left of the cast. 4294967297 cast to 32 bits becomes 1,
    // which could pass as a defined member.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() ||
        !engine::Enum<E>::IsDefined(static_cast<E>(static_cast<int32_t>(v)))) {
        Fail(where, std::to_string(v) + " is not a value of " + engine::Enum<E>::TypeName());
    }
    return static_cast<E>(static_cast<int32_t>(v));
}

// Int runs first, so a string or a fraction is reported as not being an integer, not as an unknown
// member.
template <class E>
E EnumField(const Json& j, const char* field, const std::string& where) {
    return EnumOf<E>(Int(j, field, where), where + "." + field);
}

// For fields the records keep as plain integers without an enumeration to check against. Both
// bounds are allowed values: with 0 and 3, a 3 passes and a 4 fails.
int32_t Ranged(const Json& j, const char* field, const std::string& where, int32_t lo, int32_t hi) {
    int32_t v = Int(j, field, where);
    if (v < lo || v > hi)
        Fail(where + "." + field, std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// Integers are accepted too, so 2 and 2.0 mean the same. A finite float that was widened to double
// for the JSON narrows back to the same float.
float Float(const Json& j, const char* field, const std::string& where) {
    const Json& v = j.at(field);
    if (!v.is_number())
        Fail(where + "." + field, "expected a number");
    return static_cast<float>(v.get<double>());
}

// Only the JSON words true and false pass; 0, 1 and quoted words are refused.
bool Bool(const Json& j, const char* field, const std::string& where) {
    const Json& v = j.at(field);
    if (!v.is_boolean())
        Fail(where + "." + field, "expected true or false");
    return v.get<bool>();
}

// Takes the value itself, not a field name, and keeps null apart from an empty string: null gives
// no text, "" gives a text of length zero.
std::optional<std::string> Text(const Json& v, const std::string& where) {
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        Fail(where, "expected a string or null");
    return v.get<std::string>();
}

// Null means that there is no array, while an empty string decodes to an array of no bytes. The
// path goes along so that a decoding error names the field.
std::optional<std::vector<uint8_t>> BytesOf(const Json& v, const std::string& where) {
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        Fail(where, "expected a base64 string or null");
    return ComicJson::FromBase64(v.get<std::string>(), where);
}

// Both branches are wrapped in Json because the conditional operator needs one common type.
Json BytesJson(const std::optional<std::vector<uint8_t>>& b) {
    return b ? Json(ComicJson::Base64(*b)) : Json(nullptr);
}
Json TextJson(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

// The result refers into j, so j must outlive its use.
const Json& Array(const Json& j, const char* field, const std::string& where) {
    const Json& v = j.at(field);
    if (!v.is_array())
        Fail(where + "." + field, "expected an array");
    return v;
}

// Indexes count from zero: the third panel is comic.panelList[2].
std::string At(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// A list read from JSON has the shape that appending its elements one by one gives.
serialization::ListShape Appended(size_t size) {
    return {0, static_cast<int32_t>(size)};
}

// The ordered JSON type keeps fields in the order of these assignments. The names must match the
// list in Cover, or Cover would refuse what is written here.
Json CoverJson(const ComicFileData& c) {
    Json j;
    j["id"] = c.id;
    j["image"] = BytesJson(c.image);
    j["storyName"] = TextJson(c.storyName);
    j["fileName"] = TextJson(c.fileName);
    j["storyStarter"] = c.storyStarter;
    j["storyStarterIndex"] = engine::ToInt(c.storyStarterIndex);
    j["isDraft"] = c.isDraft;
    return j;
}

// Fields has to run before the [] accesses below. Both ToComic and ToList build their cover
// records here, so a new field needs a change in this function and in CoverJson only.
std::shared_ptr<ComicFileData> Cover(const Json& j, const std::string& where) {
    Fields(j, where, {"id", "image", "storyName", "fileName", "storyStarter", "storyStarterIndex", "isDraft"});
    auto c = std::make_shared<ComicFileData>();
    c->id = Int(j, "id", where);
    c->image = BytesOf(j["image"], where + ".image");
    c->storyName = Text(j["storyName"], where + ".storyName");
    c->fileName = Text(j["fileName"], where + ".fileName");
    c->storyStarter = Bool(j, "storyStarter", where);
    c->storyStarterIndex = EnumField<EPremadeStory>(j, "storyStarterIndex", where);
    c->isDraft = Bool(j, "isDraft", where);
    return c;
}

}  // namespace

// The class name is read only once the root is known to be a class node. A list is told by its
// element type, and any other root throws, so callers need no case for an unknown kind.
ComicJson::Kind ComicJson::Recognise(const serialization::Graph& graph) {
    const auto& root = graph[graph.root];
    if (root.kind == serialization::NodeKind::Class) {
        if (root.classInfo->name == "ComicData")
            return Kind::Comic;
        std::string element = serialization::Decoder::ListElementType(root.classInfo->name);
        if (element == "ComicFileData")
            return Kind::ComicList;
        if (element == "SaveData")
            return Kind::UnlockState;
        throw std::runtime_error("the file holds a " + root.classInfo->name +
                                 ", not a comic, a comic list or an unlock-state file");
    }
    throw std::runtime_error(
        "the file's root is not a record, so it is not a comic, a comic list or an unlock-state file");
}

Json ComicJson::FromComic(const ComicData& c) {
    // Starts as an explicit array because a default Json is null: a comic without panels must give
    // [], as ToComic accepts no null here. The other lists below do the same.
    Json panels = Json::array();
    for (const auto& p : c.panelList) {
        Json stickers = Json::array();
        for (const auto& s : p->stickerList) {
            // A braced list made up of pairs that each begin with a string becomes a JSON object,
            // so this appends one object per sticker.
            stickers.push_back({{"positionX", s->positionX},
                                {"positionY", s->positionY},
                                {"scaleX", s->scaleX},
                                {"scaleY", s->scaleY},
                                {"rotation", s->rotation},
                                {"sticker", s->sticker}});
        }
        Json narrations = Json::array();
        for (const auto& n : p->narrationList) {
            narrations.push_back({{"positionX", n->positionX},
                                  {"positionY", n->positionY},
                                  {"scaleX", n->scaleX},
                                  {"scaleY", n->scaleY},
                                  {"rotation", n->rotation},
                                  {"text", TextJson(n->text)},
                                  {"tail", n->tail},
                                  {"type", n->type}});
        }
        Json panel;
        panel["pixels"] = BytesJson(p->pixels);
        panel["soundEffect"] = engine::ToInt(p->soundEffect);
        panel["filter"] = engine::ToInt(p->filter);
        panel["removeable"] = p->removeable;
        panel["stickerList"] = std::move(stickers);
        panel["narrationList"] = std::move(narrations);
        panels.push_back(std::move(panel));
    }
    Json layouts = Json::array();
    for (EComicLayouts l : c.layouts)
        layouts.push_back(engine::ToInt(l));
    Json thumbnails = Json::array();
    for (const auto& t : c.layoutThumbnails)
        thumbnails.push_back(BytesJson(t));
    Json j;
    j["panelList"] = std::move(panels);
    j["backgroundMusic"] = engine::ToInt(c.backgroundMusic);
    j["colorSet"] = engine::ToInt(c.colorSet);
    j["layouts"] = std::move(layouts);
    j["layoutThumbnails"] = std::move(thumbnails);
    j["analyticsStoryId"] = c.analyticsStoryId;
    j["rotationData"] = c.rotationData;
    j["cameraX"] = c.cameraX;
    j["cameraY"] = c.cameraY;
    j["cameraRotation"] = c.cameraRotation;
    j["cameraScale"] = c.cameraScale;
    j["coverData"] = c.coverData ? CoverJson(*c.coverData) : Json(nullptr);
    return j;
}

Json ComicJson::FromList(const ComicFileList& list) {
    Json j = Json::array();
    for (const auto& e : list.entries)
        j.push_back(CoverJson(*e));
    return j;
}

// The name is a plain string here, never null, which is why ToUnlockState demands a string for it.
Json ComicJson::FromUnlockState(const std::vector<SaveData>& records) {
    Json j = Json::array();
    for (const auto& r : records) {
        j.push_back({{"unlock", engine::ToInt(r.unlock)}, {"name", r.name}, {"isunlocked", r.isunlocked}});
    }
    return j;
}

// Lists are filled in file order, and each list's shape is set after its loop, from the final
// count. Enumerations are checked against their members on the way in, which FromComic does not do
// on the way out.
std::shared_ptr<ComicData> ComicJson::ToComic(const Json& j) {
    const std::string where = "comic";
    Fields(j, where,
           {"panelList", "backgroundMusic", "colorSet", "layouts", "layoutThumbnails", "analyticsStoryId",
            "rotationData", "cameraX", "cameraY", "cameraRotation", "cameraScale", "coverData"});
    auto c = std::make_shared<ComicData>();
    const Json& panels = Array(j, "panelList", where);
    for (size_t i = 0; i < panels.size(); ++i) {
        std::string pw = At(where + ".panelList", i);
        const Json& pj = panels[i];
        Fields(pj, pw, {"pixels", "soundEffect", "filter", "removeable", "stickerList", "narrationList"});
        auto p = std::make_shared<ComicPanelData>();
        p->pixels = BytesOf(pj["pixels"], pw + ".pixels");
        p->soundEffect = EnumField<EPanelSound>(pj, "soundEffect", pw);
        p->filter = EnumField<EFilter>(pj, "filter", pw);
        p->removeable = Bool(pj, "removeable", pw);
        const Json& stickers = Array(pj, "stickerList", pw);
        for (size_t k = 0; k < stickers.size(); ++k) {
            std::string sw = At(pw + ".stickerList", k);
            const Json& sj = stickers[k];
            Fields(sj, sw, {"positionX", "positionY", "scaleX", "scaleY", "rotation", "sticker"});
            // The braces fill StickerData by position, so the order must follow its members; two
            // swapped floats would still compile. Braces also evaluate from left to right, so the
            // first bad field in this order is the one reported.
            p->stickerList.push_back(std::make_shared<StickerData>(
                StickerData{Float(sj, "positionX", sw), Float(sj, "positionY", sw), Float(sj, "scaleX", sw),
                            Float(sj, "scaleY", sw), Float(sj, "rotation", sw),
                            engine::ToInt(EnumField<EStickerList>(sj, "sticker", sw))}));
        }
        // Has to follow the loop: three stickers give the shape {0, 3}, and no stickers give {0,
        // 0}.
        p->stickerListShape = Appended(p->stickerList.size());
        const Json& narrations = Array(pj, "narrationList", pw);
        for (size_t k = 0; k < narrations.size(); ++k) {
            std::string nw = At(pw + ".narrationList", k);
            const Json& nj = narrations[k];
            Fields(nj, nw, {"positionX", "positionY", "scaleX", "scaleY", "rotation", "text", "tail", "type"});
            p->narrationList.push_back(std::make_shared<NarrationData>(
                NarrationData{Float(nj, "positionX", nw), Float(nj, "positionY", nw), Float(nj, "scaleX", nw),
                              Float(nj, "scaleY", nw), Float(nj, "rotation", nw), Text(nj["text"], nw + ".text"),
                              Ranged(nj, "tail", nw, 0, 3), Ranged(nj, "type", nw, 0, 2)}));
        }
        p->narrationListShape = Appended(p->narrationList.size());
        c->panelList.push_back(std::move(p));
    }
    c->panelListShape = Appended(c->panelList.size());
    c->backgroundMusic = EnumField<EComicMusic>(j, "backgroundMusic", where);
    c->colorSet = EnumField<EColors>(j, "colorSet", where);
    const Json& layouts = Array(j, "layouts", where);
    for (size_t i = 0; i < layouts.size(); ++i) {
        // Array elements have no field name, so Int cannot read them; the type is tested here and
        // EnumOf takes the 64-bit value and does the range test.
        if (!layouts[i].is_number_integer())
            Fail(At(where + ".layouts", i), "expected an integer");
        c->layouts.push_back(EnumOf<EComicLayouts>(layouts[i].get<int64_t>(), At(where + ".layouts", i)));
    }
    c->layoutsShape = Appended(c->layouts.size());
    const Json& thumbnails = Array(j, "layoutThumbnails", where);
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        // A null thumbnail is kept as an absent element, not dropped, so the later ones keep their
        // positions.
        c->layoutThumbnails.push_back(BytesOf(thumbnails[i], At(where + ".layoutThumbnails", i)));
    }
    c->layoutThumbnailsShape = Appended(c->layoutThumbnails.size());
    c->analyticsStoryId = Int(j, "analyticsStoryId", where);
    c->rotationData = Float(j, "rotationData", where);
    c->cameraX = Int(j, "cameraX", where);
    c->cameraY = Int(j, "cameraY", where);
    c->cameraRotation = Float(j, "cameraRotation", where);
    c->cameraScale = Float(j, "cameraScale", where);
    // Tested before the call because Cover would only say that an object was expected. FromComic
    // writes null for a comic without a cover, and such JSON cannot be turned back.
    if (j["coverData"].is_null())
        Fail(where + ".coverData", "a comic needs its cover record");
    c->coverData = Cover(j["coverData"], where + ".coverData");
    return c;
}

ComicFileList ComicJson::ToList(const Json& j) {
    if (!j.is_array())
        Fail("comic list", "expected an array of comic records");
    ComicFileList list;
    for (size_t i = 0; i < j.size(); ++i)
        list.entries.push_back(Cover(j[i], At("comic list", i)));
    list.shape = Appended(list.entries.size());
    return list;
}

std::vector<SaveData> ComicJson::ToUnlockState(const Json& j) {
    if (!j.is_array())
        Fail("unlock state", "expected an array of unlock records");
    std::vector<SaveData> out;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string w = At("unlock state", i);
        Fields(j[i], w, {"unlock", "name", "isunlocked"});
        if (!j[i]["name"].is_string())
            Fail(w + ".name", "expected a string");
        out.push_back(
            {EnumField<EUnlocks>(j[i], "unlock", w), j[i]["name"].get<std::string>(), Bool(j[i], "isunlocked", w)});
    }
    return out;
}

namespace {
// A character's index is its 6-bit value. The closing zero of the array lets FromBase64 search it
// with strchr.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Each three bytes form a 24-bit number that is cut into four 6-bit indexes, highest first: the
// bytes 77, 97, 110 give 19, 22, 5, 46, which is "TWFu".
std::string ComicJson::Base64(std::span<const uint8_t> b) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((b.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for fewer than
    // two bytes.
    for (; i + 2 < b.size(); i += 3) {
        uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
        for (int k = 18; k >= 0; k -= 6)
            out.push_back(kAlphabet[(v >> k) & 63]);
    }
    // One or two leftover bytes go to the top of the 24 bits and the unused characters become '='.
    // The single byte 77 gives "TQ==".
    if (size_t rest = b.size() - i) {
        uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Accepts just what Base64 produces in form: full groups and no spaces or line breaks. Empty text
// gives no bytes.
std::vector<uint8_t> ComicJson::FromBase64(const std::string& text, const std::string& where) {
    if (text.size() % 4 != 0)
        Fail(where, "base64 text must come in groups of four characters");
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            // strchr also finds the closing zero of the alphabet, so a zero character is sorted
            // out first; it would otherwise count as index 64.
            const char* p = ch ? std::strchr(kAlphabet, ch) : nullptr;
            // Padding is allowed only as the third or fourth character of the last group. The
            // shift still happens, so that the real bits end up in their usual places.
            if (ch == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            // A non-zero pad means that a '=' came before this character, so "TQ=A" fails at
            // position 3.
            if (!p || pad)
                Fail(where, "invalid base64 character at position " + std::to_string(i + k));
            v = (v << 6) | static_cast<uint32_t>(p - kAlphabet);
        }
        // Each '=' takes one byte off the group: "TQ==" gives v = 0x4D0000 with pad 2, and only
        // 0x4D is kept.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2)
            out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1)
            out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}
