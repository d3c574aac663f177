/*
 * Serializes a graph breadth first in one pass. `Run` gives the root id 1, then drains a queue:
 * each record written may name further nodes, and those that cannot be written in place get an id
 * and join the queue. The assigned-id table makes every queued node appear once, so cycles end.
 * One counter feeds objects, inline values and libraries, so the order of `Assign` and `LibraryId`
 * calls decides the ids in the output. Library records must be out before a record that names
 * them, and class metadata is remembered by name so later instances can point back to it.
 */
#include "platform/serialization/Writer.h"

#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace serialization {

namespace {

// Holds the state of a single stream: the ids, queue, libraries and metadata are never cleared, so
// an `Emitter` serves for one `Run`. It keeps references to the graph and the output, and both
// must outlive it. If a step throws, the output is left partly written.
class Emitter {
public:
    Emitter(const Graph& graph, std::vector<uint8_t>& out)
        : mGraph(graph), mOut(out), mIds(graph.nodes.size(), 0), mInline(graph.nodes.size(), false) {}

    void Run() {
        if (mGraph.root.node >= mGraph.nodes.size())
            throw std::invalid_argument("graph has no root node");
        // The root takes the first number of the counter, so its id is 1. In a graph whose root is
        // a class from one library, the library then takes 2 and the first string member 3.
        bool fresh = false;
        int32_t root = Assign(mGraph.root.node, fresh);
        Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        I32(root);
        I32(-1);  // no header id: the stream carries no message headers
        I32(1);
        I32(0);
        mQueue.push_back(mGraph.root.node);
        while (!mQueue.empty()) {
            uint32_t n = mQueue.front();
            mQueue.pop_front();
            WriteQueued(n);
        }
        Byte(static_cast<uint8_t>(RecordType::MessageEnd));
    }

private:
    void Byte(uint8_t b) { mOut.push_back(b); }
    // Copies the integer as it lies in memory, which gives the format's little-endian order on a
    // little-endian host.
    void I32(int32_t v) { Raw(&v, 4); }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        mOut.insert(mOut.end(), b, b + n);
    }
    // The byte length goes first, seven bits at a time from the low end, with the top bit set
    // while more follow. A length of 300 leaves 44 in the low bits and 2 above, so it is written
    // as 0xAC 0x02. The loop runs at least once, so an empty string is a single zero byte.
    void String(const std::string& s) {
        if (s.size() > INT32_MAX)
            throw std::invalid_argument("string longer than 2 GiB");
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        Raw(s.data(), s.size());
    }

    // Gives a node its id on first sight and returns the same one afterwards. `fresh` tells the
    // caller whether the node's content still has to be written or queued. The index is not
    // checked here, so callers check it first.
    int32_t Assign(uint32_t node, bool& fresh) {
        if (mIds[node] != 0) {
            fresh = false;
            return mIds[node];
        }
        fresh = true;
        return mIds[node] = mCounter++;
    }

    // The library's id, writing its record the first time; 0 for the system library.
    int32_t LibraryId(const std::string& library) {
        if (library.empty())
            return 0;
        auto it = mLibraries.find(library);
        if (it != mLibraries.end())
            return it->second;
        // Libraries draw on the same counter as objects, so the moment of this call shifts every
        // later id. Because a first call also emits a whole record, it must come before the first
        // byte of the record that needs the id.
        int32_t id = mCounter++;
        mLibraries.emplace(library, id);
        Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        String(library);
        return id;
    }

    void WriteQueued(uint32_t n) {
        const Node& node = mGraph.nodes[n];
        int32_t id = mIds[n];
        switch (node.kind) {
            case NodeKind::String:
                Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
                I32(id);
                String(node.text);
                break;
            case NodeKind::Class:
                LibraryId(node.classInfo->library);
                WriteClass(n, id);
                break;
            case NodeKind::PrimitiveArray:
                WritePrimitiveArray(node, id);
                break;
            case NodeKind::Array:
                WriteArray(node, id);
                break;
        }
    }

    // Writes the extra data that follows a type's kind byte: the primitive code, a class name, or
    // a class name with its library id.
    void TypeInfo(const TypeRef& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class: {
                // This runs in the middle of a record, where a library record cannot be inserted.
                // The lookup therefore only finds libraries already written, and throws for the
                // others.
                auto it = mLibraries.find(t.library);
                if (t.library.empty() || it == mLibraries.end()) {
                    throw std::invalid_argument("class type " + t.className + " needs a library");
                }
                String(t.className);
                I32(it->second);
                break;
            }
            // The remaining kinds are fully described by their kind byte.
            default:
                break;
        }
    }

    // Writes one class record followed at once by its member values in order. `id` is positive for
    // queued nodes and negative for inline value types.
    void WriteClass(uint32_t n, int32_t id) {
        const Node& node = mGraph.nodes[n];
        const ClassInfo& c = *node.classInfo;
        bool typed = c.hasTypes();
        // Libraries come before the record that names them: the class's own, then those of its members' classes.
        int32_t libraryId = LibraryId(c.library);
        for (size_t i = 0; i < node.values.size(); ++i) {
            // `at` throws for a reference outside the graph, which lets the next line index
            // without a check. A member that is null or not a class falls back to its declared
            // class, whose library `TypeInfo` will look up.
            auto r = std::get_if<Ref>(&node.values[i]);
            if (r && mGraph.nodes.at(r->node).kind == NodeKind::Class) {
                LibraryId(mGraph.nodes[r->node].classInfo->library);
            } else if (typed && c.memberTypes[i].kind == BinaryType::Class) {
                LibraryId(c.memberTypes[i].library);
            }
        }
        auto known = mMetadata.find(c.name);
        // The name alone is not enough: the layouts must also match, by address or by content. A
        // class with the same name but other members gets a full record, and that record becomes
        // the one later instances are compared with.
        if (known != mMetadata.end() && (known->second.info == &c || *known->second.info == c)) {
            Byte(static_cast<uint8_t>(RecordType::ClassWithId));
            I32(id);
            I32(known->second.id);
        } else {
            bool system = c.library.empty();
            RecordType type =
                typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                      : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            Byte(static_cast<uint8_t>(type));
            I32(id);
            String(c.name);
            I32(static_cast<int32_t>(c.memberNames.size()));
            for (const auto& m : c.memberNames)
                String(m);
            if (typed) {
                for (const TypeRef& t : c.memberTypes)
                    Byte(static_cast<uint8_t>(t.kind));
                for (const TypeRef& t : c.memberTypes)
                    TypeInfo(t);
            }
            if (!system)
                I32(libraryId);
            // Stored before the members are written, so an inline member of the same class can
            // already refer to this record. The pointer leads into the graph, which stays
            // unchanged during the run.
            mMetadata[c.name] = {id, &c};
        }
        for (size_t i = 0; i < node.values.size(); ++i) {
            WriteMember(typed ? &c.memberTypes[i] : nullptr, node.values[i], c, i);
        }
    }

    // `t` is the declared type, or null when the class carries no types. It decides whether a
    // primitive needs its own type tag; `c` and `index` serve only the error texts.
    void WriteMember(const TypeRef* t, const Value& v, const ClassInfo& c, size_t index) {
        if (std::holds_alternative<Null>(v)) {
            Byte(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (auto p = std::get_if<Primitive>(&v)) {
            // A reader knows the type from the metadata, so just the bare value follows. A
            // mismatch must throw, because a value of another width would shift everything after
            // it.
            if (t && t->kind == BinaryType::Primitive) {
                if (t->primitive != p->type) {
                    throw std::invalid_argument("member " + c.name + "." + c.memberNames[index] + " is declared " +
                                                std::string(PrimitiveTypeName(t->primitive)) + " but holds " +
                                                std::string(PrimitiveTypeName(p->type)));
                }
                PrimitiveValue(*p);
            } else {
                // Nothing in the metadata tells a reader that a primitive comes here, so the value
                // carries a record byte and its type code.
                Byte(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
                Byte(static_cast<uint8_t>(p->type));
                PrimitiveValue(*p);
            }
        } else {
            if (t && t->kind == BinaryType::Primitive) {
                throw std::invalid_argument("member " + c.name + "." + c.memberNames[index] +
                                            " is declared primitive but holds a reference");
            }
            WriteReference(std::get<Ref>(v).node);
        }
    }

    // Strings are written in full at their first mention and by id later. Value-type classes are
    // written in full each time. Everything else is written as an id, which may point forward to a
    // record still in the queue.
    void WriteReference(uint32_t r) {
        const Node& node = mGraph.nodes.at(r);
        if (node.kind == NodeKind::String) {
            bool fresh = false;
            int32_t id = Assign(r, fresh);
            if (fresh) {
                Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
                I32(id);
                String(node.text);
            } else {
                Byte(static_cast<uint8_t>(RecordType::MemberReference));
                I32(id);
            }
            return;
        }
        if (node.kind == NodeKind::Class && node.valueType) {
            // Value types are written inside their holder, so one that contains itself has no stream form.
            if (mInline[r])
                throw std::invalid_argument("value-type record " + node.classInfo->name + " contains itself");
            mInline[r] = true;
            // The negated counter value is not stored in `mIds`, so a value type referenced twice
            // is written twice under two ids. The mark in `mInline` covers only the nested call,
            // which allows such repeats and still catches recursion.
            int32_t id = -(mCounter++);
            WriteClass(r, id);
            mInline[r] = false;
            return;
        }
        bool fresh = false;
        int32_t id = Assign(r, fresh);
        // Queued only on the first mention; queuing again would write a second record under the
        // same id.
        if (fresh)
            mQueue.push_back(r);
        Byte(static_cast<uint8_t>(RecordType::MemberReference));
        I32(id);
    }

    void PrimitiveValue(const Primitive& p) {
        switch (p.type) {
            // A char is written as UTF-8 of one to three bytes. 0x20AC becomes E2 82 AC: the top
            // four bits, the middle six and the low six.
            case PrimitiveType::Char: {
                uint32_t c = static_cast<uint32_t>(p.bits);
                if (c < 0x80) {
                    Byte(static_cast<uint8_t>(c));
                } else if (c < 0x800) {
                    Byte(static_cast<uint8_t>(0xC0 | (c >> 6)));
                    Byte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
                } else {
                    Byte(static_cast<uint8_t>(0xE0 | (c >> 12)));
                    Byte(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                    Byte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
                }
                break;
            }
            default: {
                size_t size = PrimitiveSize(p.type);
                // A size of zero marks a type without a fixed width, which cannot be copied from
                // `bits`.
                if (size == 0) {
                    throw std::invalid_argument("cannot write a " + std::string(PrimitiveTypeName(p.type)) + " value");
                }
                uint64_t bits = p.bits;
                Raw(&bits, size);
            }
        }
    }

    // Checks only and writes nothing, so a rejected array adds no bytes of its own.
    void ArrayHeader(const Node& node) {
        if (node.lengths.size() != 1 ||
            (node.arrayType != BinaryArrayType::Single && node.arrayType != BinaryArrayType::Jagged)) {
            throw std::invalid_argument("the writer writes one-dimensional arrays only");
        }
    }

    void WritePrimitiveArray(const Node& node, int32_t id) {
        ArrayHeader(node);
        Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
        I32(id);
        I32(static_cast<int32_t>(node.ElementCount()));
        Byte(static_cast<uint8_t>(node.primitive));
        // The elements are copied as one block, exactly as the node holds them.
        auto bytes = node.bytes();
        Raw(bytes.data(), bytes.size());
    }

    void WriteArray(const Node& node, int32_t id) {
        ArrayHeader(node);
        const TypeRef& e = node.element;
        // Must precede the record byte, since `TypeInfo` below expects the element's library to be
        // written already.
        if (e.kind == BinaryType::Class)
            LibraryId(e.library);
        bool single = node.arrayType == BinaryArrayType::Single;
        auto length = static_cast<int32_t>(node.values.size());
        // Plain object and string arrays have short records without type information. All others,
        // jagged ones included, use the general record with rank 1 and an element type.
        if (single && e.kind == BinaryType::Object) {
            Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
            I32(id);
            I32(length);
        } else if (single && e.kind == BinaryType::String) {
            Byte(static_cast<uint8_t>(RecordType::ArraySingleString));
            I32(id);
            I32(length);
        } else {
            if (e.kind == BinaryType::Primitive)
                throw std::invalid_argument("primitive arrays are PrimitiveArray nodes");
            Byte(static_cast<uint8_t>(RecordType::BinaryArray));
            I32(id);
            Byte(static_cast<uint8_t>(node.arrayType));
            I32(1);
            I32(length);
            Byte(static_cast<uint8_t>(e.kind));
            TypeInfo(e);
        }
        // Only one-dimensional arrays of plain elements merge their null runs; jagged ones write each null.
        uint32_t nulls = 0;
        for (const Value& v : node.values) {
            if (std::holds_alternative<Null>(v)) {
                if (single) {
                    ++nulls;
                } else {
                    Byte(static_cast<uint8_t>(RecordType::ObjectNull));
                }
                continue;
            }
            // Pending nulls must go out before the next element to keep positions right. For
            // jagged arrays the count stays zero and this does nothing.
            FlushNulls(nulls);
            if (auto p = std::get_if<Primitive>(&v)) {
                Byte(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
                Byte(static_cast<uint8_t>(p->type));
                PrimitiveValue(*p);
            } else {
                WriteReference(std::get<Ref>(v).node);
            }
        }
        // Writes a run that reaches the end of the array, which no later element would flush.
        FlushNulls(nulls);
    }

    // Picks the shortest form: one null takes 1 byte, 2 to 255 take 2 bytes, and longer runs take
    // 5. It resets the caller's counter so the next run starts from zero.
    void FlushNulls(uint32_t& nulls) {
        if (nulls == 0)
            return;
        if (nulls == 1) {
            Byte(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (nulls < 256) {
            Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
            Byte(static_cast<uint8_t>(nulls));
        } else {
            Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
            I32(static_cast<int32_t>(nulls));
        }
        nulls = 0;
    }

    struct Metadata {
        int32_t id;
        const ClassInfo* info;
    };

    const Graph& mGraph;
    std::vector<uint8_t>& mOut;
    std::vector<int32_t> mIds;  // per node; 0 = not yet met
    std::vector<bool> mInline;  // per node: a value type being written inline right now
    int32_t mCounter = 1;
    std::deque<uint32_t> mQueue;
    std::unordered_map<std::string, int32_t> mLibraries;
    std::unordered_map<std::string, Metadata> mMetadata;
};

}  // namespace

std::vector<uint8_t> Writer::Write(const Graph& graph) {
    // Only a reservation to limit reallocation; the vector still grows when names and metadata
    // need more.
    size_t estimate = 64;
    for (const Node& n : graph.nodes)
        estimate += n.bytes().size() + n.text.size() + 16 + 8 * n.values.size();
    std::vector<uint8_t> out;
    out.reserve(estimate);
    Emitter(graph, out).Run();
    return out;
}

}  // namespace serialization
