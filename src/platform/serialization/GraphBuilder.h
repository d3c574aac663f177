#pragma once
// Builds the object graph of a document for the writer: record classes, enumerations (value types with the one
// member "value__"), strings, byte arrays and .NET generic lists ("System.Collections.Generic.List`1[[T, lib]]"
// with "_items", "_size", "_version"). Empty lists of one element type share a single empty "_items" array, as
// .NET's lists do.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serialization/Graph.h"
#include "platform/serialization/ListShape.h"

namespace serialization {

// The element type of a generic list.
struct ListElement {
    std::string typeName;                        // the element class's full name ("ComicPanelData", "System.Byte[]")
    std::string library;                         // its library; empty for system types
    TypeRef itemType;                            // how "_items" declares its elements
    std::shared_ptr<const ClassInfo> enumClass;  // for enumeration elements: unused slots hold value 0 of it

    // Lists of a record class or of an enumeration of `library`, and lists of byte arrays.
    static ListElement Records(const std::string& className, const std::string& library);
    static ListElement Enums(const std::shared_ptr<const ClassInfo>& enumClass);
    static ListElement ByteArrays();
};

class GraphBuilder {
public:
    // A record class with typed members, or an enumeration class.
    static std::shared_ptr<const ClassInfo> Class(std::string name, std::string library,
                                                  std::vector<std::pair<std::string, TypeRef>> members);
    static std::shared_ptr<const ClassInfo> EnumClass(std::string name, std::string library);
    // The recorded name of the generic list of that element type.
    static std::string ListClassName(const ListElement& element);
    // How a member of that list type is declared.
    static TypeRef ListType(const ListElement& element);

    Graph& graph() { return mGraph; }
    Graph Take() { return std::move(mGraph); }

    Value Object(const std::shared_ptr<const ClassInfo>& info, std::vector<Value> members);
    Value Enum(const std::shared_ptr<const ClassInfo>& enumClass, int32_t value);
    Value String(const std::optional<std::string>& text) {
        return text ? Value(mGraph.AddString(*text)) : Value(Null{});
    }
    Value Bytes(std::optional<std::vector<uint8_t>> bytes) {
        return bytes ? Value(mGraph.AddBytes(std::move(*bytes))) : Value(Null{});
    }
    // A byte array that borrows a document's bytes, which must outlive every use of the graph.
    Value BorrowedBytes(const std::optional<std::vector<uint8_t>>& bytes) {
        return bytes ? Value(mGraph.AddBorrowedBytes(*bytes)) : Value(Null{});
    }
    Value List(const ListElement& element, std::vector<Value> items, const ListShape& shape);

private:
    Graph mGraph;
    std::unordered_map<std::string, std::shared_ptr<const ClassInfo>> mListClasses;
    std::unordered_map<std::string, Ref> mEmptyArrays;
};

}  // namespace serialization
