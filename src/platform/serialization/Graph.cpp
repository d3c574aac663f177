/*
 * Builds graph nodes and appends them to one vector. The Add helpers each fill a node for one kind
 * of content and pass it to Add, which returns its index as a Ref. A Ref stays valid as the graph
 * grows, while a Node reference or pointer may dangle after the next Add.
 */
#include "platform/serialization/Graph.h"

#include <stdexcept>

namespace serialization {

int ClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member)
            return static_cast<int>(i);
    }
    return -1;
}

size_t Node::ElementCount() const {
    // Counts from the stored bytes, not from lengths: 12 bytes of Int32 give 3. Element types
    // without a fixed size give 0 instead of a division by zero.
    if (kind == NodeKind::PrimitiveArray) {
        size_t size = PrimitiveSize(primitive);
        return size ? bytes().size() / size : 0;
    }
    size_t n = 1;
    for (int32_t l : lengths)
        n *= static_cast<size_t>(l);
    return lengths.empty() ? values.size() : n;
}

Ref Graph::Add(Node&& node) {
    // Keeps every index within the 32 bits of a Ref.
    if (nodes.size() >= UINT32_MAX)
        throw std::length_error("object graph has too many nodes");
    nodes.push_back(std::move(node));
    return Ref{static_cast<uint32_t>(nodes.size() - 1)};
}

Ref Graph::AddString(std::string text) {
    Node n;
    n.kind = NodeKind::String;
    n.text = std::move(text);
    return Add(std::move(n));
}

Ref Graph::AddBytes(std::vector<uint8_t> bytes) {
    return AddPrimitiveArray(PrimitiveType::Byte, std::move(bytes));
}

Ref Graph::AddPrimitiveArray(PrimitiveType type, std::vector<uint8_t> raw) {
    size_t size = PrimitiveSize(type);
    // The zero test comes first because the modulo would divide by it. Ten bytes of Int32 are
    // refused, as 10 % 4 leaves 2.
    if (size == 0 || raw.size() % size != 0) {
        throw std::invalid_argument("primitive array of " + std::string(PrimitiveTypeName(type)) +
                                    " needs a fixed-size element type and whole elements");
    }
    Node n;
    n.kind = NodeKind::PrimitiveArray;
    n.primitive = type;
    n.raw = std::move(raw);
    n.lengths = {static_cast<int32_t>(n.raw.size() / size)};
    n.element = TypeRef::Of(type);
    return Add(std::move(n));
}

Ref Graph::AddBorrowedBytes(std::span<const uint8_t> bytes) {
    static const uint8_t kEmpty = 0;
    Node n;
    n.kind = NodeKind::PrimitiveArray;
    n.primitive = PrimitiveType::Byte;
    // A null pointer marks a node as not borrowed, and an empty span may have one, so it is
    // swapped for a static non-null address.
    n.borrowed = bytes.data() ? bytes : std::span<const uint8_t>(&kEmpty, 0);
    n.lengths = {static_cast<int32_t>(bytes.size())};
    n.element = TypeRef::Of(PrimitiveType::Byte);
    return Add(std::move(n));
}

Ref Graph::AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> members, bool valueType) {
    // One value per name is what lets a MemberIndex result index values directly.
    if (!info || members.size() != info->memberNames.size()) {
        throw std::invalid_argument("class node needs a class and one value per member");
    }
    Node n;
    n.kind = NodeKind::Class;
    n.classInfo = std::move(info);
    n.values = std::move(members);
    n.valueType = valueType;
    return Add(std::move(n));
}

Ref Graph::AddArray(TypeRef element, std::vector<Value> elements, BinaryArrayType type) {
    Node n;
    n.kind = NodeKind::Array;
    n.element = std::move(element);
    n.arrayType = type;
    // Taken before the elements are moved away.
    n.lengths = {static_cast<int32_t>(elements.size())};
    n.values = std::move(elements);
    return Add(std::move(n));
}

}  // namespace serialization
