#pragma once
// The object graph of one MS-NRBF stream, shared by the reader and the writer: class records with named members,
// strings, primitive arrays and arrays of values. Values are null, a primitive, or a reference to another node.
// Nodes refer to each other by their index in the graph, never by pointer, so graphs with cycles are harmless.
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/serialization/Nrbf.h"

namespace serialization {

// A primitive value. Integers keep their bits (signed ones sign-extended), floats their IEEE bit pattern, a Char
// its code point, DateTime and TimeSpan their 64-bit tick fields.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    uint64_t bits = 0;

    static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    static Primitive Int32(int32_t v) { return {PrimitiveType::Int32, static_cast<uint64_t>(static_cast<int64_t>(v))}; }
    static Primitive Single(float v) { return {PrimitiveType::Single, std::bit_cast<uint32_t>(v)}; }
    static Primitive Double(double v) { return {PrimitiveType::Double, std::bit_cast<uint64_t>(v)}; }

    bool operator==(const Primitive&) const = default;
};

struct Ref {
    uint32_t node = 0;
    bool operator==(const Ref&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

using Value = std::variant<Null, Primitive, Ref>;

// The declared type of a member or of the elements of an array (a BinaryTypeEnumeration with its extra info).
struct TypeRef {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                           // for SystemClass and Class
    std::string library;                             // for Class: the library's name

    static TypeRef Of(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static TypeRef String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeRef Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeRef ArrayOf(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }
    static TypeRef SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static TypeRef Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }

    bool operator==(const TypeRef&) const = default;
};

// What a class record says about its class: name, library and members. Shared by all objects of the class.
struct ClassInfo {
    std::string name;
    std::string library;  // empty for system classes (records 2 and 4)
    std::vector<std::string> memberNames;
    std::vector<TypeRef> memberTypes;  // one per member, or empty when the record carried no types (records 2, 3)

    bool hasTypes() const { return !memberTypes.empty() || memberNames.empty(); }
    // Index of the member of that name, or -1.
    int MemberIndex(std::string_view member) const;
    bool operator==(const ClassInfo&) const = default;
};

enum class NodeKind : uint8_t { Class, String, PrimitiveArray, Array };

struct Node {
    NodeKind kind = NodeKind::Class;
    bool valueType = false;  // a struct or enumeration: written inline wherever it is referenced
    int32_t id = 0;          // its id in the stream it was read from (0 in a graph built in memory)
    uint64_t offset = 0;     // where its record starts in that stream
    uint32_t refCount = 0;   // values that refer to it, counted by the reader (the root counts once)

    std::shared_ptr<const ClassInfo> classInfo;     // Class
    std::string text;                               // String
    std::vector<Value> values;                      // Class: members in classInfo order; Array: the elements
    PrimitiveType primitive = PrimitiveType::Byte;  // PrimitiveArray: element type
    std::vector<uint8_t> raw;                       // PrimitiveArray: the elements as stored, little-endian
    std::span<const uint8_t> borrowed;              // PrimitiveArray built for writing: bytes owned by the document

    // Arrays (both kinds): the shape and the declared element type.
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    TypeRef element;

    // Number of elements of an array (the product of its lengths).
    size_t ElementCount() const;
    // The elements of a primitive array, owned or borrowed.
    std::span<const uint8_t> bytes() const { return borrowed.data() ? borrowed : std::span<const uint8_t>(raw); }
};

class Graph {
public:
    std::vector<Node> nodes;
    Ref root;

    Node& operator[](Ref r) { return nodes.at(r.node); }
    const Node& operator[](Ref r) const { return nodes.at(r.node); }

    Ref Add(Node&& node);
    Ref AddString(std::string text);
    Ref AddBytes(std::vector<uint8_t> bytes);
    Ref AddPrimitiveArray(PrimitiveType type, std::vector<uint8_t> raw);
    // A byte array whose bytes stay where they are; they must outlive every use of the graph.
    Ref AddBorrowedBytes(std::span<const uint8_t> bytes);
    Ref AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> members, bool valueType = false);
    // A one-dimensional array; `type` Jagged says the elements are themselves arrays.
    Ref AddArray(TypeRef element, std::vector<Value> elements, BinaryArrayType type = BinaryArrayType::Single);
};

}  // namespace serialization
