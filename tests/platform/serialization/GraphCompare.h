/*
 * Walks both graphs in step, depth first from their roots. Nodes compares two nodes and hands
 * their members or elements to Values, which compares primitives itself and goes back to Nodes for
 * references. The first difference ends the walk and leaves its path and reason in mWhy, which Run
 * turns into the assertion message. The pairs met so far are kept for the whole walk and never
 * reset, so each comparison needs a new object, as SameGraph makes.
 */
#pragma once
// Structural comparison of two object graphs from their roots: same kinds, classes, members, values and the
// same sharing of nodes (node ids in the streams may differ).
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "platform/serialization/Graph.h"

namespace nrbftest {

class GraphCompare {
public:
    GraphCompare(const serialization::Graph& a, const serialization::Graph& b) : mA(a), mB(b) {}

    ::testing::AssertionResult Run() {
        if (!Nodes(mA.root.node, mB.root.node, "root"))
            return ::testing::AssertionFailure() << mWhy;
        return ::testing::AssertionSuccess();
    }

private:
    // Always returns false, so a caller can record the reason and leave in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        mWhy = where + ": " + what;
        return false;
    }

    bool Values(const serialization::Value& x, const serialization::Value& y, const std::string& where) {
        // Equal indexes mean that both hold the same alternative, so the std::get calls on y below
        // cannot throw.
        if (x.index() != y.index())
            return Fail(where, "different value kinds");
        if (auto p = std::get_if<serialization::Primitive>(&x)) {
            if (!(*p == std::get<serialization::Primitive>(y)))
                return Fail(where, "different primitive");
            return true;
        }
        if (auto r = std::get_if<serialization::Ref>(&x))
            return Nodes(r->node, std::get<serialization::Ref>(y).node, where);
        // What is left, such as Null, has no content to compare.
        return true;
    }

    bool Nodes(uint32_t a, uint32_t b, const std::string& where) {
        // A node of the first graph must meet the same partner each time: if 3 was paired with 7
        // and now stands opposite 9, the sharing differs even when 7 and 9 have equal content.
        auto seen = mPairs.find(a);
        if (seen != mPairs.end())
            return seen->second == b ? true : Fail(where, "different sharing");
        // Entered before the members are visited, so a cycle ends at the lookup above when it
        // comes back to this node.
        mPairs.emplace(a, b);
        const auto& x = mA.nodes.at(a);
        const auto& y = mB.nodes.at(b);
        if (x.kind != y.kind)
            return Fail(where, "different node kinds");
        switch (x.kind) {
            case serialization::NodeKind::String:
                return x.text == y.text ? true : Fail(where, "text '" + x.text + "' vs '" + y.text + "'");
            case serialization::NodeKind::PrimitiveArray:
                if (x.primitive != y.primitive)
                    return Fail(where, "different primitive array types");
                // The form with both end iterators also fails on different lengths.
                return std::equal(x.bytes().begin(), x.bytes().end(), y.bytes().begin(), y.bytes().end())
                           ? true
                           : Fail(where, "different array bytes");
            case serialization::NodeKind::Class:
                // Compares the class descriptions by content, since each graph may hold its own
                // copy. The loop below indexes y by x's count and so relies on equal classes
                // having equally many values.
                if (!(*x.classInfo == *y.classInfo))
                    return Fail(where, "different class " + x.classInfo->name);
                if (x.valueType != y.valueType)
                    return Fail(where, "value type differs");
                for (size_t i = 0; i < x.values.size(); ++i) {
                    if (!Values(x.values[i], y.values[i], where + "." + x.classInfo->memberNames[i]))
                        return false;
                }
                return true;
            case serialization::NodeKind::Array:
                // The size check keeps the element loop within y. Paths grow on the way down, for
                // example root.objects[3].value.
                if (!(x.element == y.element) || x.arrayType != y.arrayType || x.values.size() != y.values.size()) {
                    return Fail(where, "different array shape");
                }
                for (size_t i = 0; i < x.values.size(); ++i) {
                    if (!Values(x.values[i], y.values[i], where + "[" + std::to_string(i) + "]"))
                        return false;
                }
                return true;
        }
        return true;
    }

    // Held by reference, so both graphs must outlive this object.
    const serialization::Graph& mA;
    const serialization::Graph& mB;
    std::unordered_map<uint32_t, uint32_t> mPairs;
    std::string mWhy;
};

inline ::testing::AssertionResult SameGraph(const serialization::Graph& a, const serialization::Graph& b) {
    return GraphCompare(a, b).Run();
}

}  // namespace nrbftest
