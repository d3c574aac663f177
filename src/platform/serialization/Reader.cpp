/*
 * Turns a serialized stream, from memory or a file, into a Graph in one forward pass. Input hands
 * out bytes and checks requests against the bytes left; Parser reads the header, then records
 * until message end, recursing through ReadObject and ReadItem for nested ones. IdTable maps
 * stream ids to node indexes, and references to ids not met yet wait as fixups until the end.
 * Class layouts and library names must come before the records that use them. A failed check
 * throws FormatError, so no partial graph is returned.
 */
#include "platform/serialization/Reader.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/engine/Files.h"

namespace serialization {

// Fixed copies stream bytes straight into integers, so 2A 00 00 00 reads as 42 only where the low
// byte comes first.
static_assert(std::endian::native == std::endian::little, "the reader assumes a little-endian machine");

namespace {

// Whether a record begins an object (a class, a string or an array) rather than being a structural record.
bool StartsObject(uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// The bytes of a stream, from memory or from a file read through a small buffer. Every read is checked against
// the known total size first, so a short stream fails before anything is allocated for it.
class Input {
public:
    // Works on the caller's bytes without copying them, so they must outlive this object. mFd
    // stays -1, which is how Take tells the two sources apart.
    explicit Input(std::span<const uint8_t> data)
        : mBegin(data.data()), mPos(data.data()), mEnd(data.data() + data.size()), mTotal(data.size()) {}

    // Reading starts at the descriptor's current position, so it must stand at the first byte of
    // the stream. The three pointers start equal: the buffer counts as empty and the first read
    // fills it. The descriptor is not closed here.
    Input(int fd, uint64_t size) : mFd(fd), mTotal(size), mBuffer(kBufferSize) {
        mBegin = mPos = mEnd = mBuffer.data();
    }

    // mBase changes only when the buffer is refilled, so the position is that base plus the
    // distance walked in the buffer: base 8190 and 10 bytes consumed give 8200.
    uint64_t Offset() const { return mBase + static_cast<uint64_t>(mPos - mBegin); }
    uint64_t Remaining() const { return mTotal - Offset(); }

    void Need(uint64_t n, const char* what) const {
        if (n > Remaining()) {
            throw FormatError("stream ends inside " + std::string(what) + ": " + std::to_string(n) + " bytes needed, " +
                                  std::to_string(Remaining()) + " left",
                              Offset());
        }
    }

    uint8_t U8(const char* what) {
        if (mPos == mEnd)
            Fill(1, what);
        return *mPos++;
    }

    template <class T>
    T Fixed(const char* what) {
        if (static_cast<size_t>(mEnd - mPos) < sizeof(T))
            Fill(sizeof(T), what);
        T v;
        std::memcpy(&v, mPos, sizeof(T));
        mPos += sizeof(T);
        return v;
    }

    int32_t I32(const char* what) { return Fixed<int32_t>(what); }

    // The next `n` bytes as a vector: built from the bytes themselves in memory, read into place from a file.
    std::vector<uint8_t> Take(size_t n, const char* what) {
        Need(n, what);
        if (mFd < 0) {
            std::vector<uint8_t> v(mPos, mPos + n);
            mPos += n;
            return v;
        }
        std::vector<uint8_t> v(n);
        Bytes(v.data(), n, what);
        return v;
    }

    void Bytes(uint8_t* dst, size_t n, const char* what) {
        Need(n, what);
        // Whatever the buffer still holds goes first. For memory input that is the whole request,
        // since Need has passed, so the code below runs for files only.
        size_t have = std::min(static_cast<size_t>(mEnd - mPos), n);
        if (have)
            std::memcpy(dst, mPos, have);
        mPos += have;
        dst += have;
        n -= have;
        if (n == 0)
            return;
        // With the 8192-byte buffer the limit is 4096: a remainder of 5000 bytes is read in place,
        // one of 3000 goes through Fill, which also buffers what follows. The buffer is used up by
        // now either way.
        if (n >= mBuffer.size() / 2) {
            // Large blocks (photos) go straight from the file to their destination, and the records after them
            // into the buffer, in one call.
            ReadAround(dst, n, what);
            return;
        }
        Fill(n, what);
        std::memcpy(dst, mPos, n);
        mPos += n;
    }

private:
    // Small, so that little of a photo that follows the records before it passes through the buffer.
    static constexpr size_t kBufferSize = 8 * 1024;

    // Makes at least `n` bytes available at mPos (file input only; memory input has all of them already).
    void Fill(size_t n, const char* what) {
        // Memory input ends here: U8 and Fixed call Fill only when fewer than n bytes are left, so
        // this throws before the code below touches the empty mBuffer.
        Need(n, what);
        size_t have = static_cast<size_t>(mEnd - mPos);
        // Taken before the pointers move, since Offset is computed from them.
        mBase = Offset();
        std::memmove(mBuffer.data(), mPos, have);
        mBegin = mPos = mBuffer.data();
        mEnd = mBegin + have;
        // Reads ahead as far as the buffer and the stream allow. In a 10000-byte file with 2 bytes
        // left over at offset 8190, 1810 remain, so min(8190, 1808) asks for 1808. Need above has
        // ensured that this covers n.
        size_t want = static_cast<size_t>(std::min<uint64_t>(mBuffer.size() - have, Remaining() - have));
        ReadFd(mBuffer.data() + have, want, what);
        mEnd += want;
    }

    // Reads `n` bytes to `dst` and then what the buffer holds of the bytes after them, with as few calls as the
    // kernel allows (one, usually).
    void ReadAround(uint8_t* dst, size_t n, const char* what) {
        const uint64_t at = Offset();
        const uint64_t end = at + n;
        const size_t after = static_cast<size_t>(std::min<uint64_t>(mBuffer.size(), Remaining() - n));
        size_t inBuffer = 0;
        while (n > 0) {
            iovec parts[2] = {{dst, n}, {mBuffer.data(), after}};
            ssize_t got = ::readv(mFd, parts, 2);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FormatError(std::string("cannot read the file: ") + std::strerror(errno), at);
            // The total was known up front and n bytes lie within it, so end of file here means
            // the file has shrunk.
            if (got == 0)
                throw FormatError("file became shorter while reading " + std::string(what), at);
            // With n at 100000 and 8192 bytes wanted after it, a full read returns 108192: 100000
            // went to dst and inBuffer becomes 8192. A short read of 60000 leaves n at 40000 and
            // inBuffer at 0, and the loop goes on.
            const size_t toDst = std::min(static_cast<size_t>(got), n);
            dst += toDst;
            n -= toDst;
            inBuffer = static_cast<size_t>(got) - toDst;
        }
        mBase = end;
        mBegin = mPos = mBuffer.data();
        mEnd = mBegin + inBuffer;
    }

    void ReadFd(uint8_t* dst, size_t n, const char* what) {
        uint64_t at = Offset();
        while (n > 0) {
            ssize_t got = ::read(mFd, dst, n);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FormatError(std::string("cannot read the file: ") + std::strerror(errno), at);
            if (got == 0)
                throw FormatError("file became shorter while reading " + std::string(what), at);
            dst += got;
            n -= static_cast<size_t>(got);
        }
    }

    int mFd = -1;
    const uint8_t* mBegin = nullptr;
    const uint8_t* mPos = nullptr;
    const uint8_t* mEnd = nullptr;
    uint64_t mBase = 0;  // stream offset of mBegin
    uint64_t mTotal = 0;
    // Empty for memory input. For a file the three pointers point into it, so it must keep its
    // size, and an Input must not be copied.
    std::vector<uint8_t> mBuffer;
};

// Object ids to node indexes. Writers number objects 1, 2, 3... (value types -1, -2...), so ids near zero live
// in flat tables that grow with the nodes read; any other id goes to a hash map.
class IdTable {
public:
    // Marks a free slot and a failed search alike, so it must not be a node index; Register stops
    // before handing it out.
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(int32_t id) const {
        if (const std::vector<uint32_t>* t = Table(id); t && Slot(id) < t->size() && (*t)[Slot(id)] != kNone)
            return (*t)[Slot(id)];
        // An id missing from its flat table may still be in the map: it went there if it was too
        // large when it was inserted.
        if (mOthers.empty())
            return kNone;
        auto it = mOthers.find(id);
        return it == mOthers.end() ? kNone : it->second;
    }

    // Adds `id`; returns the node already holding it, or kNone when it is new.
    uint32_t Insert(int32_t id, uint32_t node) {
        std::vector<uint32_t>* t = Table(id);
        // Example for the limit below: at node 0 ids up to 64 fit the flat table, while id 1000
        // goes to the map; from node 468 on a slot of 1000 is allowed.
        const size_t slot = t ? Slot(id) : 0;
        // A flat table grows only as far as the nodes read so far justify, so a huge id costs one map entry.
        if (t && slot >= t->size() && slot <= 2 * static_cast<size_t>(node) + 64)
            t->resize(std::max<size_t>(slot + 1, 2 * t->size()), kNone);
        if (t && slot < t->size()) {
            uint32_t& held = (*t)[slot];
            if (held != kNone)
                return held;
            // The table may have grown past an id that went to the map earlier; without this look
            // a second definition of it would pass as new.
            if (auto it = mOthers.find(id); it != mOthers.end())
                return it->second;
            held = node;
            return kNone;
        }
        auto [it, fresh] = mOthers.emplace(id, node);
        return fresh ? kNone : it->second;
    }

private:
    std::vector<uint32_t>* Table(int32_t id) { return id > 0 ? &mPositive : id < 0 ? &mNegative : nullptr; }
    const std::vector<uint32_t>* Table(int32_t id) const { return id > 0 ? &mPositive : id < 0 ? &mNegative : nullptr; }
    static size_t Slot(int32_t id) {
        return id > 0 ? static_cast<size_t>(id) : static_cast<size_t>(-static_cast<int64_t>(id));
    }

    std::vector<uint32_t> mPositive;
    std::vector<uint32_t> mNegative;
    std::unordered_map<int32_t, uint32_t> mOthers;
};

// What one record in a value position yielded.
struct Item {
    Value value;
    bool pending = false;  // a reference to an id not yet defined
    int32_t id = 0;        // that id
    uint64_t nulls = 0;    // a run of nulls (arrays only)
};

// Reads one stream and is used up by Run, which moves the graph out. Nodes live in a vector that
// may move them as it grows, so code that reads further records keeps the node's index and not a
// reference to it.
class Parser {
public:
    // The slot budget is the stream size plus 65536: a 1000-byte stream may declare 66536 elements
    // in its value arrays together, and starts with room for 31 nodes (1000 / 64 + 16).
    explicit Parser(Input& in) : mIn(in), mSlotBudget(in.Remaining() + 65536) {
        // Room for the records of a usual document (a comic holds about 120): nodes are large to move, but a
        // big reservation costs more than moving them once, and most of a large stream is photo bytes.
        mGraph.nodes.reserve(static_cast<size_t>(std::min<uint64_t>(in.Remaining() / 64 + 16, 256)));
    }

    // The header is its type byte and four 32-bit numbers. After it come objects and libraries,
    // mixed as they like, up to message end; bytes after that are not parsed.
    Graph Run() {
        uint64_t at = mIn.Offset();
        uint8_t first = mIn.U8("the serialization header");
        if (first != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            throw FormatError(
                "not an MS-NRBF stream: the first record is " + Describe(first) + ", not the serialization header", at);
        }
        int32_t rootId = mIn.I32("the serialization header");
        mIn.I32("the serialization header");  // header id: not used by object graphs
        int32_t major = mIn.I32("the serialization header");
        int32_t minor = mIn.I32("the serialization header");
        if (major != 1 || minor != 0) {
            throw FormatError("unsupported MS-NRBF version " + std::to_string(major) + "." + std::to_string(minor) +
                                  " (only 1.0 exists)",
                              at);
        }
        for (;;) {
            at = mIn.Offset();
            uint8_t type = mIn.U8("the record list (no message-end record)");
            if (StartsObject(type)) {
                ReadObject(type, at);
                continue;
            }
            switch (static_cast<RecordType>(type)) {
                case RecordType::MessageEnd:
                    return Finish(rootId, at);
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                default:
                    throw FormatError("unexpected " + Describe(type) + " record between objects", at);
            }
        }
    }

private:
    static std::string Describe(uint8_t type) {
        std::string_view name = RecordTypeName(type);
        if (name == "unknown")
            return "an unknown record type " + std::to_string(type);
        return "a " + std::string(name) + " record (" + std::to_string(type) + ")";
    }

    // Completes the graph once message end is reached. Fixups go first, because the count below
    // walks the stored values and would miss references not yet in place.
    Graph Finish(int32_t rootId, uint64_t endOffset) {
        for (const Fixup& f : mFixups) {
            uint32_t node = mIds.Find(f.id);
            if (node == IdTable::kNone) {
                throw FormatError("reference to object id " + std::to_string(f.id) + ", which is never defined",
                                  f.offset);
            }
            // The slot is valid: the array or class that recorded the fixup has stored its values
            // by now, with a Null at this index.
            mGraph.nodes[f.node].values[f.slot] = Ref{node};
        }
        uint32_t root = mIds.Find(rootId);
        if (root == IdTable::kNone) {
            throw FormatError(
                "the header names root object id " + std::to_string(rootId) + ", which the stream never defines",
                endOffset);
        }
        mGraph.root = Ref{root};
        // One for the header's own claim, so a root that no value refers to has count 1, not 0.
        mGraph.nodes[root].refCount++;
        for (Node& n : mGraph.nodes) {
            for (const Value& v : n.values) {
                if (auto r = std::get_if<Ref>(&v))
                    mGraph.nodes[r->node].refCount++;
            }
        }
        return std::move(mGraph);
    }

    // The length comes as 7-bit groups, lowest first, with the high bit set on every byte but the
    // last: AC 02 is 0x2C + (2 << 7) = 300. The text bytes are kept as stored.
    std::string String(const char* what) {
        uint64_t at = mIn.Offset();
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = mIn.U8(what);
            // Four bytes give 28 bits, so the fifth may add 3 at most, for 31 in all. The test
            // also refuses its continuation bit, which ends the loop here at the latest.
            if (i == 4 && (b & 0xF8) != 0)
                throw FormatError(std::string("bad length of ") + what, at);
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80))
                break;
        }
        mIn.Need(length, what);
        std::string s(length, '\0');
        mIn.Bytes(reinterpret_cast<uint8_t*>(s.data()), length, what);
        return s;
    }

    // Reads a count and refuses it when that many entries of bytesEach bytes cannot fit in the
    // rest of the stream. Callers pass 0 where the count alone sets no such minimum, as for array
    // lengths, whose elements may be covered by one null run.
    int32_t Count(const char* what, uint64_t bytesEach) {
        uint64_t at = mIn.Offset();
        int32_t n = mIn.I32(what);
        if (n < 0)
            throw FormatError(std::string("negative ") + what + " " + std::to_string(n), at);
        if (static_cast<uint64_t>(n) * bytesEach > mIn.Remaining()) {
            throw FormatError(std::string(what) + " " + std::to_string(n) + " is more than the " +
                                  std::to_string(mIn.Remaining()) + " bytes left could hold",
                              at);
        }
        return n;
    }

    void ReadLibrary() {
        uint64_t at = mIn.Offset();
        int32_t id = mIn.I32("a library record");
        std::string name = String("a library name");
        if (!mLibraries.emplace(id, std::move(name)).second) {
            throw FormatError("library id " + std::to_string(id) + " is defined twice", at);
        }
    }

    const std::string& Library(int32_t id, uint64_t at) {
        auto it = mLibraries.find(id);
        if (it == mLibraries.end()) {
            throw FormatError("library id " + std::to_string(id) + " is used before any library record defines it", at);
        }
        return it->second;
    }

    PrimitiveType PrimitiveCode(const char* what) {
        uint64_t at = mIn.Offset();
        uint8_t code = mIn.U8(what);
        auto t = static_cast<PrimitiveType>(code);
        // Size 0 stands for both variable size and invalid codes, so Char and Decimal are let
        // through by name. Decimal passes here but has no reader: ReadPrimitive and
        // ReadPrimitiveArray refuse it.
        if (PrimitiveSize(t) == 0 && t != PrimitiveType::Char && t != PrimitiveType::Decimal) {
            throw FormatError("invalid primitive type " + std::to_string(code) + " in " + what, at);
        }
        return t;
    }

    // What follows in the stream depends on the kind: a primitive code, a class name, a class name
    // with a library id, or nothing for the remaining kinds.
    TypeRef AdditionalInfo(BinaryType kind) {
        TypeRef t;
        t.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = PrimitiveCode("a member type");
                break;
            case BinaryType::SystemClass:
                t.className = String("a system class name");
                break;
            case BinaryType::Class: {
                t.className = String("a class name");
                uint64_t at = mIn.Offset();
                t.library = Library(mIn.I32("a class type"), at);
                break;
            }
            default:
                break;
        }
        return t;
    }

    BinaryType Kind(const char* what) {
        uint64_t at = mIn.Offset();
        uint8_t k = mIn.U8(what);
        if (k > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            throw FormatError("invalid member type kind " + std::to_string(k) + " in " + what, at);
        }
        return static_cast<BinaryType>(k);
    }

    // Adds a node of `kind` for object `id`, built in place; returns its index.
    uint32_t Register(int32_t id, NodeKind kind, uint64_t at) {
        if (id == 0)
            throw FormatError("object id 0 is not allowed", at);
        // The last index handed out is UINT32_MAX - 1, which keeps IdTable::kNone free.
        if (mGraph.nodes.size() >= UINT32_MAX)
            throw FormatError("object graph has too many nodes", at);
        const auto self = static_cast<uint32_t>(mGraph.nodes.size());
        Node& node = mGraph.nodes.emplace_back();
        node.kind = kind;
        node.id = id;
        node.offset = at;
        // ReadClass and ReadValueArray register before they read their values, so a reference back
        // to the object from inside it resolves at once.
        uint32_t first = mIds.Insert(id, self);
        if (first != IdTable::kNone) {
            throw FormatError("object id " + std::to_string(id) + " is defined twice (first at byte offset " +
                                  std::to_string(mGraph.nodes[first].offset) + ")",
                              at);
        }
        return self;
    }

    // Counts one level for each ReadObject on the stack. ReadObject, ReadClass or ReadValueArray,
    // and ReadItem call each other, so without a limit deep nesting in the stream would exhaust
    // the thread's stack.
    struct DepthGuard {
        explicit DepthGuard(Parser& p, uint64_t at) : parser(p) {
            if (++parser.mDepth > Reader::kMaxDepth) {
                throw FormatError("records nested deeper than " + std::to_string(Reader::kMaxDepth) + " levels", at);
            }
        }
        ~DepthGuard() { --parser.mDepth; }
        Parser& parser;
    };

    // Reads an object record whose type byte has been read; returns its node.
    uint32_t ReadObject(uint8_t type, uint64_t at) {
        DepthGuard guard(*this, at);
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                int32_t id = mIn.I32("a string record");
                std::string text = String("a string");
                uint32_t self = Register(id, NodeKind::String, at);
                mGraph.nodes[self].text = std::move(text);
                return self;
            }
            case RecordType::ArraySinglePrimitive: {
                int32_t id = mIn.I32("an array record");
                int32_t length = Count("array length", 0);
                PrimitiveType t = PrimitiveCode("an array record");
                return ReadPrimitiveArray(id, BinaryArrayType::Single, {length}, {}, t, at);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = mIn.I32("an array record");
                int32_t length = Count("array length", 0);
                TypeRef element =
                    type == static_cast<uint8_t>(RecordType::ArraySingleString) ? TypeRef::String() : TypeRef::Object();
                return ReadValueArray(id, BinaryArrayType::Single, {length}, {}, std::move(element), at);
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(at);
            default:
                return ReadClass(type, at);
        }
    }

    uint32_t ReadBinaryArray(uint64_t at) {
        int32_t id = mIn.I32("an array record");
        uint64_t typeAt = mIn.Offset();
        uint8_t shape = mIn.U8("an array record");
        if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) {
            throw FormatError("invalid array shape " + std::to_string(shape), typeAt);
        }
        auto arrayType = static_cast<BinaryArrayType>(shape);
        int32_t rank = Count("array rank", 4);
        if (rank == 0)
            throw FormatError("array of rank 0", typeAt);
        bool single = arrayType == BinaryArrayType::Single || arrayType == BinaryArrayType::Jagged ||
                      arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset;
        if (single && rank != 1) {
            throw FormatError("one-dimensional array with rank " + std::to_string(rank), typeAt);
        }
        std::vector<int32_t> lengths;
        lengths.reserve(static_cast<size_t>(rank));
        for (int32_t i = 0; i < rank; ++i)
            lengths.push_back(Count("array length", 0));
        std::vector<int32_t> lowerBounds;
        if (arrayType >= BinaryArrayType::SingleOffset) {
            mIn.Need(4ull * static_cast<uint64_t>(rank), "array lower bounds");
            for (int32_t i = 0; i < rank; ++i)
                lowerBounds.push_back(mIn.I32("array lower bounds"));
        }
        BinaryType kind = Kind("an array record");
        TypeRef element = AdditionalInfo(kind);
        // Only bare primitives are stored without records. A PrimitiveArray element is itself an
        // object, so it takes the other path.
        if (kind == BinaryType::Primitive) {
            return ReadPrimitiveArray(id, arrayType, std::move(lengths), std::move(lowerBounds), element.primitive, at);
        }
        return ReadValueArray(id, arrayType, std::move(lengths), std::move(lowerBounds), std::move(element), at);
    }

    uint64_t ElementCount(const std::vector<int32_t>& lengths, uint64_t at) {
        uint64_t n = 1;
        for (int32_t l : lengths) {
            n *= static_cast<uint64_t>(l);
            if (n > (1ull << 40))
                throw FormatError("array has too many elements", at);
        }
        return n;
    }

    uint32_t ReadPrimitiveArray(int32_t id, BinaryArrayType arrayType, std::vector<int32_t> lengths,
                                std::vector<int32_t> lowerBounds, PrimitiveType t, uint64_t at) {
        size_t size = PrimitiveSize(t);
        if (size == 0) {
            throw FormatError("arrays of " + std::string(PrimitiveTypeName(t)) + " are not supported", at);
        }
        uint64_t bytes = ElementCount(lengths, at) * size;
        // Tested in 64 bits before the cast to size_t, which could cut the number short on a
        // 32-bit machine.
        mIn.Need(bytes, "the elements of a primitive array");
        std::vector<uint8_t> raw = mIn.Take(static_cast<size_t>(bytes), "the elements of a primitive array");
        uint32_t self = Register(id, NodeKind::PrimitiveArray, at);
        Node& n = mGraph.nodes[self];
        n.primitive = t;
        n.raw = std::move(raw);
        n.arrayType = arrayType;
        n.lengths = std::move(lengths);
        n.lowerBounds = std::move(lowerBounds);
        n.element = TypeRef::Of(t);
        return self;
    }

    uint32_t ReadValueArray(int32_t id, BinaryArrayType arrayType, std::vector<int32_t> lengths,
                            std::vector<int32_t> lowerBounds, TypeRef element, uint64_t at) {
        uint64_t count = ElementCount(lengths, at);
        // One null run of five bytes can stand for two billion elements, so the bytes left set no
        // bound. The budget does, and it is shared: with 66536 slots, an array of 60000 leaves
        // 6536 for the ones after it, nested ones included.
        if (count > mSlotBudget) {
            throw FormatError("array of " + std::to_string(count) + " elements is larger than this stream can describe",
                              at);
        }
        mSlotBudget -= count;
        uint32_t self = Register(id, NodeKind::Array, at);
        {
            Node& n = mGraph.nodes[self];
            n.arrayType = arrayType;
            n.lengths = std::move(lengths);
            n.lowerBounds = std::move(lowerBounds);
            n.element = std::move(element);
        }
        // Filled in a local vector, because ReadItem may add nodes and move this one.
        // values.size() is also the index of the next element, which the fixups use.
        std::vector<Value> values;
        // A record takes at least one byte, so the reserve stays within the bytes left; null runs
        // may still make the array longer than that.
        values.reserve(static_cast<size_t>(std::min<uint64_t>(count, mIn.Remaining())));
        while (values.size() < count) {
            uint64_t itemAt = mIn.Offset();
            Item item = ReadItem(true);
            if (item.nulls > 0) {
                if (item.nulls > count - values.size()) {
                    throw FormatError("a run of " + std::to_string(item.nulls) + " nulls overruns the array's " +
                                          std::to_string(count) + " elements",
                                      itemAt);
                }
                values.resize(values.size() + static_cast<size_t>(item.nulls));
                continue;
            }
            if (item.pending)
                mFixups.push_back({self, static_cast<uint32_t>(values.size()), item.id, itemAt});
            values.push_back(item.value);
        }
        mGraph.nodes[self].values = std::move(values);
        return self;
    }

    // Reads either a full class description or, for ClassWithId, the id of an earlier object that
    // carried one, then the members in the order of that description. Objects that borrow a class
    // this way share its ClassInfo.
    uint32_t ReadClass(uint8_t type, uint64_t at) {
        auto recordType = static_cast<RecordType>(type);
        int32_t id = mIn.I32("a class record");
        std::shared_ptr<const ClassInfo> info;
        if (recordType == RecordType::ClassWithId) {
            uint64_t metaAt = mIn.Offset();
            int32_t metadataId = mIn.I32("a class record");
            // Records that borrow a class are not entered in mMetadata, so the id must name the
            // object whose own record described the class.
            auto it = mMetadata.find(metadataId);
            if (it == mMetadata.end()) {
                throw FormatError("class record refers to the class of object id " + std::to_string(metadataId) +
                                      ", which has not appeared before it",
                                  metaAt);
            }
            info = it->second;
            // A member takes at least one byte, so a short record repeating a large class fails
            // before its values are reserved.
            mIn.Need(info->memberNames.size(), "the members of a class record");
        } else {
            auto c = std::make_shared<ClassInfo>();
            c->name = String("a class name");
            int32_t members = Count("member count", 1);
            c->memberNames.reserve(static_cast<size_t>(members));
            for (int32_t i = 0; i < members; ++i)
                c->memberNames.push_back(String("a member name"));
            bool typed = recordType == RecordType::SystemClassWithMembersAndTypes ||
                         recordType == RecordType::ClassWithMembersAndTypes;
            if (typed) {
                // The kinds of all members come first, then the extra info of all members, so two
                // loops are needed: for an Int32 and a String member the bytes are 00 01 08.
                std::vector<BinaryType> kinds;
                kinds.reserve(static_cast<size_t>(members));
                for (int32_t i = 0; i < members; ++i)
                    kinds.push_back(Kind("a member type list"));
                c->memberTypes.reserve(kinds.size());
                for (BinaryType k : kinds)
                    c->memberTypes.push_back(AdditionalInfo(k));
            }
            if (recordType == RecordType::ClassWithMembers || recordType == RecordType::ClassWithMembersAndTypes) {
                uint64_t libAt = mIn.Offset();
                c->library = Library(mIn.I32("a class record"), libAt);
            }
            info = std::move(c);
            // Entered before the members are read, so an object nested in them may already use
            // this class.
            if (!mMetadata.emplace(id, info).second) {
                throw FormatError("object id " + std::to_string(id) + " is defined twice", at);
            }
        }
        uint32_t self = Register(id, NodeKind::Class, at);
        mGraph.nodes[self].classInfo = info;
        mGraph.nodes[self].valueType = id < 0;
        std::vector<Value> values;
        values.reserve(info->memberNames.size());
        // Without types, a primitive member has to come as a MemberPrimitiveTyped record, which
        // ReadItem handles.
        bool typed = !info->memberTypes.empty();
        for (size_t i = 0; i < info->memberNames.size(); ++i) {
            uint64_t itemAt = mIn.Offset();
            // A member declared primitive is stored bare, with no record type byte; reading it as
            // an item would take its first byte for one.
            if (typed && info->memberTypes[i].kind == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(info->memberTypes[i].primitive));
                continue;
            }
            Item item = ReadItem(false);
            if (item.pending)
                mFixups.push_back({self, static_cast<uint32_t>(values.size()), item.id, itemAt});
            values.push_back(item.value);
        }
        mGraph.nodes[self].values = std::move(values);
        return self;
    }

    Primitive ReadPrimitive(PrimitiveType t) {
        uint64_t at = mIn.Offset();
        Primitive p{t, 0};
        // Signed integers go through int64_t, so SByte FE becomes -2 with all upper bits set;
        // unsigned ones and float patterns are zero-extended.
        switch (t) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
                p.bits = mIn.U8("a primitive value");
                break;
            case PrimitiveType::SByte:
                p.bits = static_cast<uint64_t>(static_cast<int64_t>(mIn.Fixed<int8_t>("a value")));
                break;
            case PrimitiveType::Int16:
                p.bits = static_cast<uint64_t>(static_cast<int64_t>(mIn.Fixed<int16_t>("a value")));
                break;
            case PrimitiveType::UInt16:
                p.bits = mIn.Fixed<uint16_t>("a primitive value");
                break;
            case PrimitiveType::Int32:
                p.bits = static_cast<uint64_t>(static_cast<int64_t>(mIn.I32("a primitive value")));
                break;
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                p.bits = mIn.Fixed<uint32_t>("a primitive value");
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                p.bits = mIn.Fixed<uint64_t>("a primitive value");
                break;
            case PrimitiveType::Char:
                p.bits = ReadUtf8Char();
                break;
            default:
                throw FormatError(
                    "values of primitive type " + std::string(PrimitiveTypeName(t)) + " are not supported", at);
        }
        return p;
    }

    uint32_t ReadUtf8Char() {
        uint64_t at = mIn.Offset();
        uint8_t b = mIn.U8("a character");
        // The lead byte tells how many bytes follow: below 80 none, C0 to DF one, E0 to EF two, F0
        // to F7 three. Other values cannot start a character here.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0)
            throw FormatError("invalid UTF-8 character", at);
        // The mask drops the length bits. For E2 82 AC, in hex: E2 & 0F = 2, then (2 << 6) | 02 =
        // 82, then (82 << 6) | 2C = 20AC.
        uint32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int i = 0; i < extra; ++i) {
            uint8_t k = mIn.U8("a character");
            if ((k & 0xC0) != 0x80)
                throw FormatError("invalid UTF-8 character", at);
            c = (c << 6) | (k & 0x3F);
        }
        return c;
    }

    // Reads one record in a member or element position (library records before it are taken in passing).
    Item ReadItem(bool inArray) {
        for (;;) {
            uint64_t at = mIn.Offset();
            uint8_t type = mIn.U8("a member value");
            if (StartsObject(type))
                return {Ref{ReadObject(type, at)}, false, 0, 0};
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case RecordType::ObjectNull:
                    // In an array a single null counts as a run of 1, so ReadValueArray handles
                    // both alike; a class member gets the plain Null with a count of 0.
                    return {Null{}, false, 0, inArray ? 1u : 0u};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray)
                        throw FormatError("a run of nulls outside an array", at);
                    uint64_t n = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                     ? mIn.U8("a null run")
                                     : static_cast<uint64_t>(Count("null count", 0));
                    // A zero count would look to ReadValueArray like an ordinary value and add one
                    // element.
                    if (n == 0)
                        throw FormatError("a run of zero nulls", at);
                    return {Null{}, false, 0, n};
                }
                case RecordType::MemberReference: {
                    int32_t id = mIn.I32("a member reference");
                    // Ids already registered resolve at once, even while that object is still
                    // being read: its values may not be stored yet, but its index is fixed.
                    if (uint32_t node = mIds.Find(id); node != IdTable::kNone)
                        return {Ref{node}, false, 0, 0};
                    return {Null{}, true, id, 0};
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType t = PrimitiveCode("a typed primitive");
                    return {ReadPrimitive(t), false, 0, 0};
                }
                default:
                    throw FormatError("unexpected " + Describe(type) + " in a value position", at);
            }
        }
    }

    struct Fixup {
        uint32_t node;
        uint32_t slot;
        int32_t id;
        uint64_t offset;
    };

    Input& mIn;
    Graph mGraph;
    IdTable mIds;
    std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> mMetadata;
    std::unordered_map<int32_t, std::string> mLibraries;
    std::vector<Fixup> mFixups;
    // Elements that value arrays may still declare, over the whole stream.
    uint64_t mSlotBudget;
    int mDepth = 0;
};

}  // namespace

Graph Reader::Read(std::span<const uint8_t> data) {
    // The graph holds copies of strings and array bytes, so `data` may go once this returns.
    Input in(data);
    return Parser(in).Run();
}

Graph Reader::ReadFile(const std::filesystem::path& path) {
    std::string error;
    engine::Files::ReadableFile file = engine::Files::OpenForReading(path, error);
    if (!file)
        throw FormatError(error);
    try {
        // The size is fixed at opening: bytes appended later are not read, and a file that shrinks
        // too far fails in Input.
        Input in(file.fd, file.size);
        return Parser(in).Run();
    } catch (const FormatError& e) {
        // Rebuilt from detail(), since what() already ends with the offset and the constructor
        // appends it again.
        throw FormatError(path.string() + ": " + e.detail(), e.offset());
    }
}

}  // namespace serialization
