/*
 * Looks up members of graph nodes by name, checks the kind and type of what is found, and hands
 * back plain C++ values. Readers that take an owner go through Member, and a mismatch ends in
 * Fail, which throws. The lookups share mNear and move it along as they go, so the order of calls
 * decides the offset at which a null is reported. Reading a byte array may empty its node, so
 * Bytes is not const.
 */
#include "platform/serialization/Decoder.h"

#include <bit>

namespace serialization {

void Decoder::Fail(const std::string& where, const std::string& what, uint64_t offset) const {
    throw FormatError(where + ": " + what, offset);
}

std::string Decoder::Describe(const Value& value) const {
    if (std::holds_alternative<Null>(value))
        return "null";
    if (auto p = std::get_if<Primitive>(&value))
        return "a " + std::string(PrimitiveTypeName(p->type)) + " value";
    const Node& n = mGraph[std::get<Ref>(value)];
    switch (n.kind) {
        case NodeKind::String:
            return "a string";
        case NodeKind::Class:
            return "a " + n.classInfo->name + " record";
        case NodeKind::PrimitiveArray:
            return "an array of " + std::string(PrimitiveTypeName(n.primitive));
        case NodeKind::Array:
            return "an array of objects";
    }
    return "a value";
}

const Node& Decoder::Object(const Value& value, std::string_view className, const std::string& where,
                            std::optional<uint64_t> nullAt) const {
    // A reference leads to a node with an offset of its own, so nullAt and mNear matter just for
    // nulls and inline primitives, which have none.
    if (auto r = std::get_if<Ref>(&value)) {
        const Node& n = mGraph[*r];
        if (n.kind == NodeKind::Class && n.classInfo->name == className) {
            mNear = n.offset;
            return n;
        }
        Fail(where, "expected a " + std::string(className) + " record, found " + Describe(value), n.offset);
    }
    Fail(where, "expected a " + std::string(className) + " record, found " + Describe(value), nullAt.value_or(mNear));
}

const Value& Decoder::Member(const Node& owner, std::string_view member, const std::string& where) const {
    // Set before the lookup, so that a null found in this member is later reported at its owner.
    mNear = owner.offset;
    int i = owner.classInfo->MemberIndex(member);
    if (i < 0)
        Fail(where, owner.classInfo->name + " record has no member \"" + std::string(member) + "\"", owner.offset);
    return owner.values[static_cast<size_t>(i)];
}

Primitive Decoder::Primitive_(const Node& owner, std::string_view member, PrimitiveType type,
                              const std::string& where) const {
    const Value& v = Member(owner, member, where);
    auto p = std::get_if<Primitive>(&v);
    // The type must match exactly: an Int16 is refused where an Int32 is expected, with no
    // widening.
    if (!p || p->type != type) {
        Fail(where + "." + std::string(member),
             "expected a " + std::string(PrimitiveTypeName(type)) + " value, found " + Describe(v), owner.offset);
    }
    return *p;
}

int32_t Decoder::Int32(const Node& owner, std::string_view member, const std::string& where) const {
    // Bits are sign-extended to 64, so the low half is the whole value: -1 is stored as 64 one
    // bits and comes back as -1.
    return static_cast<int32_t>(Primitive_(owner, member, PrimitiveType::Int32, where).bits);
}

float Decoder::Single(const Node& owner, std::string_view member, const std::string& where) const {
    // The low 32 bits are reinterpreted, not converted: 0x3F800000 gives 1.0.
    return std::bit_cast<float>(static_cast<uint32_t>(Primitive_(owner, member, PrimitiveType::Single, where).bits));
}

bool Decoder::Boolean(const Node& owner, std::string_view member, const std::string& where) const {
    return Primitive_(owner, member, PrimitiveType::Boolean, where).bits != 0;
}

int32_t Decoder::Enum(const Value& value, std::string_view enumClass, const std::string& where,
                      std::optional<uint64_t> nullAt) const {
    const Node& e = Object(value, enumClass, where, nullAt);
    return Int32(e, "value__", where);
}

int32_t Decoder::Enum(const Node& owner, std::string_view member, std::string_view enumClass,
                      const std::string& where) const {
    // The member's path is built only when something is wrong, to say where.
    const Value& v = Member(owner, member, where);
    // Fast path for the layout GraphBuilder::EnumClass describes, a single Int32 named value__.
    // Whatever fails a test here goes to the general overload, which repeats the checks and either
    // throws with the full path or accepts a class that has further members.
    if (auto r = std::get_if<Ref>(&v)) {
        const Node& e = mGraph[*r];
        if (e.kind == NodeKind::Class && e.classInfo->name == enumClass && e.values.size() == 1 &&
            e.classInfo->memberNames[0] == "value__") {
            if (auto p = std::get_if<Primitive>(&e.values[0]); p && p->type == PrimitiveType::Int32) {
                mNear = e.offset;
                return static_cast<int32_t>(p->bits);
            }
        }
    }
    return Enum(v, enumClass, where + "." + std::string(member));
}

std::optional<std::string> Decoder::String(const Node& owner, std::string_view member, const std::string& where) const {
    const Value& v = Member(owner, member, where);
    // Null and the empty string stay apart: the first gives nullopt, the second an optional
    // holding an empty text.
    if (IsNull(v))
        return std::nullopt;
    if (auto r = std::get_if<Ref>(&v); r && mGraph[*r].kind == NodeKind::String)
        return mGraph[*r].text;
    Fail(where + "." + std::string(member), "expected a string, found " + Describe(v), owner.offset);
}

bool Decoder::IsByteArray(const Value& value) const {
    auto r = std::get_if<Ref>(&value);
    return r && mGraph[*r].kind == NodeKind::PrimitiveArray && mGraph[*r].primitive == PrimitiveType::Byte &&
           mGraph[*r].lengths.size() == 1;
}

std::optional<std::vector<uint8_t>> Decoder::Bytes(const Value& value, const std::string& where) {
    if (IsNull(value))
        return std::nullopt;
    if (!IsByteArray(value)) {
        auto r = std::get_if<Ref>(&value);
        Fail(where, "expected a byte array, found " + Describe(value), r ? mGraph[*r].offset : mNear);
    }
    return TakeBytes(mGraph[std::get<Ref>(value)]);
}

std::vector<uint8_t> Decoder::TakeBytes(Node& n) {
    // Tests the pointer, not the size, since a borrowed array may be empty. Borrowed bytes belong
    // to the document, so they are copied.
    if (n.borrowed.data())
        return std::vector<uint8_t>(n.borrowed.begin(), n.borrowed.end());
    // Each call that copies uses up one reference, so the last reader gets the buffer itself: with
    // refCount 2 the first call copies and leaves 1, the second moves. After the move raw is
    // empty, so each reference should be read once.
    if (n.refCount > 1) {
        --n.refCount;
        return n.raw;
    }
    return std::move(n.raw);
}

std::optional<std::vector<uint8_t>> Decoder::Bytes(const Node& owner, std::string_view member,
                                                   const std::string& where) {
    const Value& v = Member(owner, member, where);
    if (IsNull(v))
        return std::nullopt;
    if (IsByteArray(v))
        return TakeBytes(mGraph[std::get<Ref>(v)]);
    // Null and byte arrays are handled above, so this call just throws, and the path is built only
    // for its message.
    return Bytes(v, where + "." + std::string(member));
}

std::string Decoder::ListElementType(std::string_view className) {
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
    if (className.substr(0, prefix.size()) != prefix)
        return {};
    std::string_view rest = className.substr(prefix.size());
    // The element name ends at the comma before its library: [[ComicPanelData, lib]] gives
    // ComicPanelData.
    size_t end = rest.find(',');
    if (end == std::string_view::npos)
        end = rest.find("]]");
    if (end == std::string_view::npos)
        return {};
    return std::string(rest.substr(0, end));
}

Decoder::List Decoder::ListOf(const Value& value, std::string_view elementType, const std::string& where) const {
    auto r = std::get_if<Ref>(&value);
    const Node* list = r ? &mGraph[*r] : nullptr;
    if (!list || list->kind != NodeKind::Class || ListElementType(list->classInfo->name) != elementType) {
        Fail(where, "expected a list of " + std::string(elementType) + ", found " + Describe(value),
             list ? list->offset : mNear);
    }
    int32_t size = Int32(*list, "_size", where);
    List out;
    // _version is optional: when it is absent or not a primitive, the shape keeps version 0.
    int v = list->classInfo->MemberIndex("_version");
    if (v >= 0) {
        if (auto p = std::get_if<Primitive>(&list->values[static_cast<size_t>(v)]))
            out.shape.version = static_cast<int32_t>(p->bits);
    }
    out.offset = list->offset;
    const Value& itemsValue = Member(*list, "_items", where);
    // A null _items is accepted for size 0 alone; capacity then stays 0 and the offset is the
    // list's own.
    if (IsNull(itemsValue)) {
        if (size != 0)
            Fail(where, "list of " + std::to_string(size) + " entries has no items array", list->offset);
        return out;
    }
    auto ir = std::get_if<Ref>(&itemsValue);
    const Node* items = ir ? &mGraph[*ir] : nullptr;
    if (!items || items->kind != NodeKind::Array || items->lengths.size() != 1) {
        Fail(where + "._items", "expected a one-dimensional array of objects, found " + Describe(itemsValue),
             list->offset);
    }
    // Must hold before the copy below, which would otherwise run outside the slots. Size 3 with 4
    // slots passes and gives 3 items with capacity 4; size 5 with 4 slots, or size -1, throws.
    if (size < 0 || static_cast<size_t>(size) > items->values.size()) {
        Fail(where,
             "list size " + std::to_string(size) + " does not fit its " + std::to_string(items->values.size()) +
                 " item slots",
             list->offset);
    }
    // Comes after the Member calls, which set mNear to the list; from here a null entry is
    // reported at the items array.
    mNear = out.offset = items->offset;
    out.shape.capacity = static_cast<int32_t>(items->values.size());
    out.items.assign(items->values.begin(), items->values.begin() + size);
    return out;
}

}  // namespace serialization
