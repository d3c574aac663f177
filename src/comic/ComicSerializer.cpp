/*
 * Turns comics and the comic list into bytes and back, with a graph of nodes as the step between.
 * For writing, Encoder makes nodes from the records, following the class descriptions in Schema,
 * and Writer turns the graph into bytes. For reading, Reader makes the graph and Extractor fetches
 * the members by name and fills new records. Both directions remember what they have handled, so a
 * record used in two places is stored once and comes back as one shared object. Schema and Encoder
 * must list members in the same order, because Encoder passes values by position.
 */
#include "comic/ComicSerializer.h"

#include <unordered_map>

#include "platform/engine/Enum.h"
#include "platform/serialization/Decoder.h"
#include "platform/serialization/GraphBuilder.h"
#include "platform/serialization/Reader.h"
#include "platform/serialization/Writer.h"

using serialization::Decoder;
using serialization::GraphBuilder;
using serialization::ListElement;
using serialization::Null;
using serialization::PrimitiveType;
using serialization::Ref;
using serialization::TypeRef;
using serialization::Value;

namespace {

// The library of the app's record classes, as a string the class descriptions can hold.
const std::string& Library() {
    // Built on the first call, so it is ready whenever Schema's initialisers ask for it, whatever
    // the order of static initialisation.
    static const std::string library(serialization::kAppLibrary);
    return library;
}

// The classes of the comic files, built once.
struct Schema {
    // Members are initialised in the order they are declared. The enum classes come first because
    // Of() reads the name and library through their pointers, and layoutElement takes one of them
    // directly. Moving a class that uses them above this block would read a pointer that is not
    // yet set.
    std::shared_ptr<const serialization::ClassInfo> music = GraphBuilder::EnumClass("EComicMusic", Library());
    std::shared_ptr<const serialization::ClassInfo> colors = GraphBuilder::EnumClass("EColors", Library());
    std::shared_ptr<const serialization::ClassInfo> layouts = GraphBuilder::EnumClass("EComicLayouts", Library());
    std::shared_ptr<const serialization::ClassInfo> sound = GraphBuilder::EnumClass("EPanelSound", Library());
    std::shared_ptr<const serialization::ClassInfo> filter = GraphBuilder::EnumClass("EFilter", Library());
    std::shared_ptr<const serialization::ClassInfo> story = GraphBuilder::EnumClass("EPremadeStory", Library());

    // The element descriptions must stand before the panel and comic classes, whose ListType
    // members are made from them. They refer to records by class name only, so they can precede
    // the record classes themselves.
    ListElement panelElement = ListElement::Records("ComicPanelData", Library());
    ListElement stickerElement = ListElement::Records("StickerData", Library());
    ListElement narrationElement = ListElement::Records("NarrationData", Library());
    ListElement coverElement = ListElement::Records("ComicFileData", Library());
    ListElement layoutElement = ListElement::Enums(layouts);
    ListElement thumbnailElement = ListElement::ByteArrays();

    // The order of members is the order in which Encoder::Sticker supplies its values. A member
    // added, removed or moved here needs the same change there, or values land under the wrong
    // names. Extractor looks members up by name and does not depend on the order.
    std::shared_ptr<const serialization::ClassInfo> sticker = GraphBuilder::Class("StickerData", Library(),
                                                                                  {{"positionX", Single()},
                                                                                   {"positionY", Single()},
                                                                                   {"scaleX", Single()},
                                                                                   {"scaleY", Single()},
                                                                                   {"rotation", Single()},
                                                                                   {"sticker", Int()}});
    // The text and then the two integers follow the same five floats as in a sticker;
    // Encoder::Narration lists its eight values in this order.
    std::shared_ptr<const serialization::ClassInfo> narration = GraphBuilder::Class("NarrationData", Library(),
                                                                                    {{"positionX", Single()},
                                                                                     {"positionY", Single()},
                                                                                     {"scaleX", Single()},
                                                                                     {"scaleY", Single()},
                                                                                     {"rotation", Single()},
                                                                                     {"text", TypeRef::String()},
                                                                                     {"tail", Int()},
                                                                                     {"type", Int()}});
    std::shared_ptr<const serialization::ClassInfo> cover = GraphBuilder::Class("ComicFileData", Library(),
                                                                                {{"id", Int()},
                                                                                 {"image", Bytes()},
                                                                                 {"storyName", TypeRef::String()},
                                                                                 {"fileName", TypeRef::String()},
                                                                                 {"storyStarter", Bool()},
                                                                                 {"storyStarterIndex", Of(story)},
                                                                                 {"isDraft", Bool()}});
    // Pairs with the six values in Encoder::Panel. The runtime texture is not a member, so it is
    // not written.
    std::shared_ptr<const serialization::ClassInfo> panel =
        GraphBuilder::Class("ComicPanelData", Library(),
                            {{"pixels", Bytes()},
                             {"soundEffect", Of(sound)},
                             {"filter", Of(filter)},
                             {"removeable", Bool()},
                             {"stickerList", GraphBuilder::ListType(stickerElement)},
                             {"narrationList", GraphBuilder::ListType(narrationElement)}});
    // Pairs with the twelve values at the end of Encoder::Comic. The start time and the background
    // and subtitle colours are not members, so a saved comic loses them and Extractor::Comic
    // resets them on loading.
    std::shared_ptr<const serialization::ClassInfo> comic =
        GraphBuilder::Class("ComicData", Library(),
                            {{"panelList", GraphBuilder::ListType(panelElement)},
                             {"backgroundMusic", Of(music)},
                             {"colorSet", Of(colors)},
                             {"layouts", GraphBuilder::ListType(layoutElement)},
                             {"layoutThumbnails", GraphBuilder::ListType(thumbnailElement)},
                             {"analyticsStoryId", Int()},
                             {"rotationData", Single()},
                             {"cameraX", Int()},
                             {"cameraY", Int()},
                             {"cameraRotation", Single()},
                             {"cameraScale", Single()},
                             {"coverData", TypeRef::Class("ComicFileData", Library())}});

    static TypeRef Single() { return TypeRef::Of(PrimitiveType::Single); }
    static TypeRef Int() { return TypeRef::Of(PrimitiveType::Int32); }
    static TypeRef Bool() { return TypeRef::Of(PrimitiveType::Boolean); }
    static TypeRef Bytes() { return TypeRef::ArrayOf(PrimitiveType::Byte); }
    // Describes a member by the name and library of an enum class that already exists, so the
    // spelling is given once, where the class is made.
    static TypeRef Of(const std::shared_ptr<const serialization::ClassInfo>& c) {
        return TypeRef::Class(c->name, c->library);
    }
};

// One Schema serves every Encoder. It is built on first use, and the language makes that first
// construction happen once even when threads call together.
const Schema& S() {
    static const Schema schema;
    return schema;
}

// These three wrappers fix the stored width of a value, so that it matches the Int(), Single() or
// Bool() type that Schema gives to the member.
Value I32(int32_t v) {
    return serialization::Primitive::Int32(v);
}
Value F32(float v) {
    return serialization::Primitive::Single(v);
}
Value B(bool v) {
    return serialization::Primitive::Boolean(v);
}

// Writes records into a graph, each shared record once.
class Encoder {
public:
    GraphBuilder builder;

    // The null test comes before Once, so a missing record becomes a Null value and null is never
    // used as a key in mDone.
    Value Cover(const std::shared_ptr<ComicFileData>& c) {
        if (!c)
            return Null{};
        return Once(c.get(), [&] {
            return builder.Object(
                S().cover,
                {I32(c->id), builder.BorrowedBytes(c->image), builder.String(c->storyName), builder.String(c->fileName),
                 B(c->storyStarter), builder.Enum(S().story, engine::ToInt(c->storyStarterIndex)), B(c->isDraft)});
        });
    }

    Value Sticker(const std::shared_ptr<StickerData>& s) {
        if (!s)
            return Null{};
        return Once(s.get(), [&] {
            return builder.Object(S().sticker, {F32(s->positionX), F32(s->positionY), F32(s->scaleX), F32(s->scaleY),
                                                F32(s->rotation), I32(s->sticker)});
        });
    }

    Value Narration(const std::shared_ptr<NarrationData>& n) {
        if (!n)
            return Null{};
        return Once(n.get(), [&] {
            return builder.Object(
                S().narration, {F32(n->positionX), F32(n->positionY), F32(n->scaleX), F32(n->scaleY), F32(n->rotation),
                                builder.String(n->text), I32(n->tail), I32(n->type)});
        });
    }

    // The child lists are built inside the lambda, so a panel met a second time costs one lookup
    // and its stickers and bubbles are not visited again. The list shapes are passed on as they
    // stand, which keeps the recorded capacity and change count.
    Value Panel(const std::shared_ptr<ComicPanelData>& p) {
        if (!p)
            return Null{};
        return Once(p.get(), [&] {
            std::vector<Value> stickers, narrations;
            for (const auto& s : p->stickerList)
                stickers.push_back(Sticker(s));
            for (const auto& n : p->narrationList)
                narrations.push_back(Narration(n));
            return builder.Object(
                S().panel, {builder.BorrowedBytes(p->pixels), builder.Enum(S().sound, engine::ToInt(p->soundEffect)),
                            builder.Enum(S().filter, engine::ToInt(p->filter)), B(p->removeable),
                            builder.List(S().stickerElement, std::move(stickers), p->stickerListShape),
                            builder.List(S().narrationElement, std::move(narrations), p->narrationListShape)});
        });
    }

    // Takes a plain reference and does not go through Once: the comic is the root and no record it
    // holds points back to it.
    Value Comic(const ComicData& c) {
        std::vector<Value> panels, layouts, thumbnails;
        // Entries keep their order and number. If the list holds panel A, then B, then A again,
        // three values are pushed, and the third is the same as the first.
        for (const auto& p : c.panelList)
            panels.push_back(Panel(p));
        for (EComicLayouts l : c.layouts)
            layouts.push_back(builder.Enum(S().layouts, engine::ToInt(l)));
        // Thumbnails are bare byte arrays without a shared record behind them, so they are not
        // looked up in mDone and each gets its own value.
        for (const auto& t : c.layoutThumbnails)
            thumbnails.push_back(builder.BorrowedBytes(t));
        return builder.Object(S().comic,
                              {builder.List(S().panelElement, std::move(panels), c.panelListShape),
                               builder.Enum(S().music, engine::ToInt(c.backgroundMusic)),
                               builder.Enum(S().colors, engine::ToInt(c.colorSet)),
                               builder.List(S().layoutElement, std::move(layouts), c.layoutsShape),
                               builder.List(S().thumbnailElement, std::move(thumbnails), c.layoutThumbnailsShape),
                               I32(c.analyticsStoryId), F32(c.rotationData), I32(c.cameraX), I32(c.cameraY),
                               F32(c.cameraRotation), F32(c.cameraScale), Cover(c.coverData)});
    }

private:
    // Returns the value already made for this address, or calls `make` and remembers the result.
    // The key is the bare address, so records must stay alive as long as the Encoder: a freed
    // record's address could be reused and would then match the wrong value.
    template <class F>
    Value Once(const void* record, F make) {
        auto it = mDone.find(record);
        if (it != mDone.end())
            return it->second;
        // The value is stored only after `make` returns, so a record that contained itself would
        // recurse without end. Comic, panel, sticker and bubble form a strict hierarchy, so this
        // cannot happen. `make` may add entries for child records, which is why `it` is not used
        // after it.
        Value v = make();
        mDone.emplace(record, v);
        return v;
    }

    std::unordered_map<const void*, Value> mDone;
};

// Reads records out of a graph; a node referred to twice becomes one shared record.
class Extractor {
public:
    // mDone gets one empty slot per node and is never resized, which keeps the slot references
    // held in Once valid while nested records are read.
    explicit Extractor(serialization::Graph& graph) : d(graph), mDone(graph.nodes.size()) {}

    Decoder d;

    // `where` is the readable path of the value, such as "ComicData.coverData", and goes to the
    // decoder with each read; `at` is an optional offset that only the Object call receives.
    std::shared_ptr<ComicFileData> Cover(const Value& v, const std::string& where, std::optional<uint64_t> at = {}) {
        // The expected class is named here, before Once, because Once casts a stored record to its
        // type without checking the class of the node.
        const auto& n = d.Object(v, "ComicFileData", where, at);
        return Once<ComicFileData>(v, [&](ComicFileData& c) {
            c.id = d.Int32(n, "id", where);
            c.image = d.Bytes(n, "image", where);
            c.storyName = d.String(n, "storyName", where);
            c.fileName = d.String(n, "fileName", where);
            c.storyStarter = d.Boolean(n, "storyStarter", where);
            c.storyStarterIndex = static_cast<EPremadeStory>(d.Enum(n, "storyStarterIndex", "EPremadeStory", where));
            c.isDraft = d.Boolean(n, "isDraft", where);
        });
    }

    std::shared_ptr<StickerData> Sticker(const Value& v, const std::string& where, std::optional<uint64_t> at = {}) {
        const auto& n = d.Object(v, "StickerData", where, at);
        return Once<StickerData>(v, [&](StickerData& s) {
            s.positionX = d.Single(n, "positionX", where);
            s.positionY = d.Single(n, "positionY", where);
            s.scaleX = d.Single(n, "scaleX", where);
            s.scaleY = d.Single(n, "scaleY", where);
            s.rotation = d.Single(n, "rotation", where);
            s.sticker = d.Int32(n, "sticker", where);
        });
    }

    std::shared_ptr<NarrationData> Narration(const Value& v, const std::string& where,
                                             std::optional<uint64_t> at = {}) {
        const auto& n = d.Object(v, "NarrationData", where, at);
        return Once<NarrationData>(v, [&](NarrationData& s) {
            s.positionX = d.Single(n, "positionX", where);
            s.positionY = d.Single(n, "positionY", where);
            s.scaleX = d.Single(n, "scaleX", where);
            s.scaleY = d.Single(n, "scaleY", where);
            s.rotation = d.Single(n, "rotation", where);
            s.text = d.String(n, "text", where);
            s.tail = d.Int32(n, "tail", where);
            s.type = d.Int32(n, "type", where);
        });
    }

    std::shared_ptr<ComicPanelData> Panel(const Value& v, const std::string& where, std::optional<uint64_t> at = {}) {
        const auto& n = d.Object(v, "ComicPanelData", where, at);
        return Once<ComicPanelData>(v, [&](ComicPanelData& p) {
            p.pixels = d.Bytes(n, "pixels", where);
            p.soundEffect = static_cast<EPanelSound>(d.Enum(n, "soundEffect", "EPanelSound", where));
            p.filter = static_cast<EFilter>(d.Enum(n, "filter", "EFilter", where));
            p.removeable = d.Boolean(n, "removeable", where);
            // `where` can be a reference to the caller's own path buffer, the one Index writes
            // into. The nested paths are therefore built in a separate string, so `where` stays
            // intact for the reads that follow.
            std::string path = where + ".stickerList";
            auto stickers = d.ListOf(d.Member(n, "stickerList", where), "StickerData", path);
            // The shape comes from the file and the loop below appends without calling OnAdd, so
            // loading does not count as a change. A panel that is loaded and saved untouched keeps
            // the shape it had.
            p.stickerListShape = stickers.shape;
            // Must be measured before the first Index call adds to the path. For the first panel,
            // "ComicData.panelList[0].stickerList" gives 34, and each later index is written after
            // those 34 characters.
            const size_t stickerBase = path.size();
            for (size_t i = 0; i < stickers.items.size(); ++i) {
                p.stickerList.push_back(Sticker(stickers.items[i], Index(path, stickerBase, i), stickers.offset));
            }
            // Starting again from `where` also drops the last sticker index that is still on the
            // end of `path`. The length has changed, so the base is measured afresh.
            path.assign(where).append(".narrationList");
            auto narrations = d.ListOf(d.Member(n, "narrationList", where), "NarrationData", path);
            p.narrationListShape = narrations.shape;
            const size_t narrationBase = path.size();
            for (size_t i = 0; i < narrations.items.size(); ++i) {
                p.narrationList.push_back(
                    Narration(narrations.items[i], Index(path, narrationBase, i), narrations.offset));
            }
        });
    }

    std::shared_ptr<ComicData> Comic(const Value& v) {
        const std::string where = "ComicData";
        // The root comic is read directly and not through Once, as nothing else asks for it as a
        // shared record.
        const auto& n = d.Object(v, "ComicData", where);
        auto c = std::make_shared<ComicData>();
        // Fields that the file does not hold start at zero, as a deserialized object's do.
        c->timeStarted = 0;
        c->backgroundColor = engine::Color::clear();
        c->subtitleColor = engine::Color::clear();
        std::string panelPath = where + ".panelList";
        auto panels = d.ListOf(d.Member(n, "panelList", where), "ComicPanelData", panelPath);
        c->panelListShape = panels.shape;
        const size_t panelBase = panelPath.size();
        for (size_t i = 0; i < panels.items.size(); ++i) {
            // Panel receives a reference to panelPath itself, not a copy. That holds because
            // panelPath is next changed by the following Index call, after Panel has returned.
            c->panelList.push_back(Panel(panels.items[i], Index(panelPath, panelBase, i), panels.offset));
        }
        c->backgroundMusic = static_cast<EComicMusic>(d.Enum(n, "backgroundMusic", "EComicMusic", where));
        c->colorSet = static_cast<EColors>(d.Enum(n, "colorSet", "EColors", where));
        std::string path = where + ".layouts";
        auto layouts = d.ListOf(d.Member(n, "layouts", where), "EComicLayouts", path);
        c->layoutsShape = layouts.shape;
        // `base` belongs to one list at a time: it is 17 for "ComicData.layouts" and is set again
        // to 26 for "ComicData.layoutThumbnails". Keeping the old value would cut the second path
        // short.
        size_t base = path.size();
        for (size_t i = 0; i < layouts.items.size(); ++i) {
            c->layouts.push_back(static_cast<EComicLayouts>(
                d.Enum(layouts.items[i], "EComicLayouts", Index(path, base, i), layouts.offset)));
        }
        path.assign(where).append(".layoutThumbnails");
        auto thumbnails = d.ListOf(d.Member(n, "layoutThumbnails", where), "System.Byte[]", path);
        c->layoutThumbnailsShape = thumbnails.shape;
        base = path.size();
        for (size_t i = 0; i < thumbnails.items.size(); ++i)
            c->layoutThumbnails.push_back(d.Bytes(thumbnails.items[i], Index(path, base, i)));
        c->analyticsStoryId = d.Int32(n, "analyticsStoryId", where);
        c->rotationData = d.Single(n, "rotationData", where);
        c->cameraX = d.Int32(n, "cameraX", where);
        c->cameraY = d.Int32(n, "cameraY", where);
        c->cameraRotation = d.Single(n, "cameraRotation", where);
        c->cameraScale = d.Single(n, "cameraScale", where);
        // The joined path is a temporary that lives until the whole statement ends, so the
        // reference is valid throughout Cover.
        c->coverData = Cover(d.Member(n, "coverData", where), where + ".coverData");
        return c;
    }

    // Here the root is the list itself, with no record around it. Entries keep the file's order,
    // and two entries that refer to the same node share one ComicFileData.
    ComicFileList List(const Value& v) {
        std::string path = "comic list";
        auto list = d.ListOf(v, "ComicFileData", path);
        ComicFileList out;
        out.shape = list.shape;
        const size_t base = path.size();
        for (size_t i = 0; i < list.items.size(); ++i)
            out.entries.push_back(Cover(list.items[i], Index(path, base, i), list.offset));
        return out;
    }

private:
    // The path of entry `i` of the list whose path is the first `base` characters of `path`, written in place so
    // that a loop over a list reuses one string.
    static const std::string& Index(std::string& path, size_t base, size_t i) {
        // Cuts off the previous index before adding the new one: with base 10, "comic list[9]"
        // shrinks to "comic list" and becomes "comic list[10]". The result refers to `path`, so
        // its text lasts only until the next call.
        path.resize(base);
        return path.append("[").append(std::to_string(i)).append("]");
    }

    // Returns the record made earlier for this node, or makes one and fills it. A value that is
    // not a reference makes std::get throw, and a node index outside the graph makes at() throw,
    // so neither reaches the cast.
    template <class T, class F>
    std::shared_ptr<T> Once(const Value& v, F fill) {
        std::shared_ptr<void>& done = mDone.at(std::get<Ref>(v).node);
        if (done)
            return std::static_pointer_cast<T>(done);
        auto record = std::make_shared<T>();
        // Stored before `fill` runs, so a file whose nodes lead back to this one gets the record
        // under construction instead of endless recursion.
        done = record;
        fill(*record);
        return record;
    }

    std::vector<std::shared_ptr<void>> mDone;  // the record made of each node, by node index
};

}  // namespace

serialization::Graph ComicSerializer::ToGraph(const ComicData& comic) {
    Encoder e;
    // The root has to be set before Take hands the graph over. std::get requires the comic's value
    // to be a reference to a node.
    e.builder.graph().root = std::get<Ref>(e.Comic(comic));
    return e.builder.Take();
}

serialization::Graph ComicSerializer::ToGraph(const ComicFileList& list) {
    Encoder e;
    std::vector<Value> entries;
    // A null entry is kept as a Null value, so the positions of the others do not shift.
    for (const auto& c : list.entries)
        entries.push_back(e.Cover(c));
    e.builder.graph().root = std::get<Ref>(e.builder.List(S().coverElement, std::move(entries), list.shape));
    return e.builder.Take();
}

// The Extractor is a temporary, but the records are held by shared pointers and outlive it.
std::shared_ptr<ComicData> ComicSerializer::ComicFromGraph(serialization::Graph& graph) {
    return Extractor(graph).Comic(graph.root);
}

ComicFileList ComicSerializer::ListFromGraph(serialization::Graph& graph) {
    return Extractor(graph).List(graph.root);
}

// The graph exists only for the length of this call, and the comic is read through a const
// reference, so encoding leaves the record unchanged.
std::vector<uint8_t> ComicSerializer::Encode(const ComicData& comic) {
    return serialization::Writer::Write(ToGraph(comic));
}

std::vector<uint8_t> ComicSerializer::Encode(const ComicFileList& list) {
    return serialization::Writer::Write(ToGraph(list));
}

// Nothing is caught here, so an exception from the reader or decoder reaches the caller, who never
// receives a half-filled comic.
std::shared_ptr<ComicData> ComicSerializer::DecodeComic(std::span<const uint8_t> bytes) {
    auto graph = serialization::Reader::Read(bytes);
    return ComicFromGraph(graph);
}

ComicFileList ComicSerializer::DecodeList(std::span<const uint8_t> bytes) {
    // The graph needs a name because ListFromGraph takes a non-const reference, which cannot bind
    // to a temporary.
    auto graph = serialization::Reader::Read(bytes);
    return ListFromGraph(graph);
}
