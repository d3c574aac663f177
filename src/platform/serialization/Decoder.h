#pragma once
// Reads a document's records back out of an object graph, checking each value against what the document
// expects: class names, member names, primitive types, enumerations ("value__"), strings, byte arrays and .NET
// generic lists. Each mismatch throws FormatError naming the member's path ("ComicData.panelList[2].filter"),
// what was expected and what was found, at the byte offset of the record that holds it.
//
// Members are found by name, whatever their order; members the document does not know are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/FormatError.h"
#include "platform/serialization/Graph.h"
#include "platform/serialization/ListShape.h"

namespace serialization {

class Decoder {
public:
    struct List {
        std::vector<Value> items;  // the first "_size" entries of "_items"
        ListShape shape;
        uint64_t offset = 0;  // where the items array (or the list) starts: where a null entry is reported
    };

    explicit Decoder(Graph& graph) : mGraph(graph) {}

    Graph& graph() { return mGraph; }

    // The class node a value refers to; throws when it is null or something else. `nullAt` is the offset
    // reported for a null (values have no offset of their own); by default the record last looked into.
    const Node& Object(const Value& value, std::string_view className, const std::string& where,
                       std::optional<uint64_t> nullAt = std::nullopt) const;
    bool IsNull(const Value& value) const { return std::holds_alternative<Null>(value); }
    // A short description of a value for messages ("null", "a string", "a ComicData record").
    std::string Describe(const Value& value) const;

    const Value& Member(const Node& owner, std::string_view member, const std::string& where) const;
    int32_t Int32(const Node& owner, std::string_view member, const std::string& where) const;
    float Single(const Node& owner, std::string_view member, const std::string& where) const;
    bool Boolean(const Node& owner, std::string_view member, const std::string& where) const;
    int32_t Enum(const Node& owner, std::string_view member, std::string_view enumClass,
                 const std::string& where) const;
    int32_t Enum(const Value& value, std::string_view enumClass, const std::string& where,
                 std::optional<uint64_t> nullAt = std::nullopt) const;
    std::optional<std::string> String(const Node& owner, std::string_view member, const std::string& where) const;
    // The bytes of a byte array; moved out of the graph when nothing else refers to them, copied otherwise.
    std::optional<std::vector<uint8_t>> Bytes(const Value& value, const std::string& where);
    std::optional<std::vector<uint8_t>> Bytes(const Node& owner, std::string_view member, const std::string& where);
    // A generic list of `elementType` (the element's full type name, e.g. "ComicPanelData" or "System.Byte[]").
    List ListOf(const Value& value, std::string_view elementType, const std::string& where) const;

    // The element type named by a generic list's class name, or empty when the name is not a generic list's.
    static std::string ListElementType(std::string_view className);

private:
    bool IsByteArray(const Value& value) const;
    // The bytes of a byte array node, moved out when nothing else refers to them.
    std::vector<uint8_t> TakeBytes(Node& n);
    [[noreturn]] void Fail(const std::string& where, const std::string& what, uint64_t offset) const;
    Primitive Primitive_(const Node& owner, std::string_view member, PrimitiveType type,
                         const std::string& where) const;

    Graph& mGraph;
    mutable uint64_t mNear = 0;  // offset of the record last looked into, for values (nulls) that have none
};

}  // namespace serialization
