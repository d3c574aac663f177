/*
 * Turns document data into graph nodes, children first: a caller makes the member values, then
 * passes them to Object or List, which store them in a new node. Class descriptions are shared by
 * pointer between the nodes that use them. List also keeps two caches keyed by the list's class
 * name, one for its class and one for its empty items array.
 */
#include "platform/serialization/GraphBuilder.h"

#include <stdexcept>

namespace serialization {

ListElement ListElement::Records(const std::string& className, const std::string& library) {
    return {className, library, TypeRef::Class(className, library), nullptr};
}

// enumClass must not be null. It is kept so that List can fill spare slots with enumeration values
// instead of nulls.
ListElement ListElement::Enums(const std::shared_ptr<const ClassInfo>& enumClass) {
    return {enumClass->name, enumClass->library, TypeRef::Class(enumClass->name, enumClass->library), enumClass};
}

ListElement ListElement::ByteArrays() {
    return {"System.Byte[]", "", TypeRef::ArrayOf(PrimitiveType::Byte), nullptr};
}

std::shared_ptr<const ClassInfo> GraphBuilder::Class(std::string name, std::string library,
                                                     std::vector<std::pair<std::string, TypeRef>> members) {
    auto c = std::make_shared<ClassInfo>();
    c->name = std::move(name);
    c->library = std::move(library);
    for (auto& [member, type] : members) {
        c->memberNames.push_back(std::move(member));
        c->memberTypes.push_back(std::move(type));
    }
    return c;
}

std::shared_ptr<const ClassInfo> GraphBuilder::EnumClass(std::string name, std::string library) {
    return Class(std::move(name), std::move(library), {{"value__", TypeRef::Of(PrimitiveType::Int32)}});
}

std::string GraphBuilder::ListClassName(const ListElement& element) {
    // An empty library means a system type, yet the list's name still spells one out after the
    // comma, where Decoder::ListElementType cuts off the element name.
    std::string library = element.library.empty() ? std::string(kSystemLibrary) : element.library;
    return "System.Collections.Generic.List`1[[" + element.typeName + ", " + library + "]]";
}

TypeRef GraphBuilder::ListType(const ListElement& element) {
    return TypeRef::SystemClass(ListClassName(element));
}

Value GraphBuilder::Object(const std::shared_ptr<const ClassInfo>& info, std::vector<Value> members) {
    return mGraph.AddClass(info, std::move(members));
}

Value GraphBuilder::Enum(const std::shared_ptr<const ClassInfo>& enumClass, int32_t value) {
    // The final argument marks a value type, which is written inline, so each call makes a node of
    // its own.
    return mGraph.AddClass(enumClass, {Primitive::Int32(value)}, true);
}

Value GraphBuilder::List(const ListElement& element, std::vector<Value> items, const ListShape& shape) {
    std::string name = ListClassName(element);
    // The entry is null until its class is built, so an unsupported element type throws again on
    // the next call.
    auto& info = mListClasses[name];
    if (!info) {
        TypeRef itemsType;
        switch (element.itemType.kind) {
            case BinaryType::Class:
                itemsType = TypeRef::Class(element.itemType.className + "[]", element.itemType.library);
                break;
            case BinaryType::PrimitiveArray:
                itemsType = TypeRef::SystemClass("System." +
                                                 std::string(PrimitiveTypeName(element.itemType.primitive)) + "[][]");
                break;
            case BinaryType::Primitive:
                itemsType = TypeRef::ArrayOf(element.itemType.primitive);
                break;
            default:
                throw std::invalid_argument("lists of " + element.typeName + " are not supported");
        }
        info = Class(name, "",
                     {{"_items", itemsType},
                      {"_size", TypeRef::Of(PrimitiveType::Int32)},
                      {"_version", TypeRef::Of(PrimitiveType::Int32)}});
    }
    // Read before padding, since _size must not count the spare slots.
    size_t size = items.size();
    int32_t capacity = shape.CapacityFor(size);
    BinaryArrayType arrayType =
        element.itemType.kind == BinaryType::PrimitiveArray ? BinaryArrayType::Jagged : BinaryArrayType::Single;
    Value array;
    // Reached only with no items and no tracked capacity; an emptied list of capacity 4 gets its
    // own array of 4 spare slots.
    if (capacity == 0) {
        auto [it, fresh] = mEmptyArrays.try_emplace(name);
        if (fresh)
            it->second = mGraph.AddArray(element.itemType, {}, arrayType);
        array = it->second;
    } else {
        items.reserve(static_cast<size_t>(capacity));
        // Three items with no tracked capacity get 4 slots, so one is padded; five with capacity 4
        // get 8, so three are.
        while (items.size() < static_cast<size_t>(capacity)) {
            items.push_back(element.enumClass ? Enum(element.enumClass, 0) : Value(Null{}));
        }
        array = mGraph.AddArray(element.itemType, std::move(items), arrayType);
    }
    // The values must follow the order _items, _size, _version declared above.
    return mGraph.AddClass(info,
                           {array, Primitive::Int32(static_cast<int32_t>(size)), Primitive::Int32(shape.version)});
}

}  // namespace serialization
