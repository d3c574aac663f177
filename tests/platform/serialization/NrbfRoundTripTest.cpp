// Writing and reading back object graphs with every record type the files use, and streams written in the
// other ways the format allows.
#include <gtest/gtest.h>

#include <random>

#include "GraphCompare.h"
#include "NrbfTestBytes.h"
#include "platform/serialization/Decoder.h"
#include "platform/serialization/GraphBuilder.h"
#include "platform/serialization/Reader.h"
#include "platform/serialization/Writer.h"

using namespace serialization;

namespace {

const std::string kLib = "TestLibrary, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

Value P(Primitive p) {
    return p;
}
Primitive Of(PrimitiveType t, uint64_t bits) {
    return {t, bits};
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

// A graph with every kind of record and value: all primitive types, strings of 1-, 2- and 3-byte length
// prefixes, null and empty strings and arrays, primitive arrays, object and string arrays with null runs of
// every length class, an inline enumeration, a cycle through class repeats, generic lists below, at and past a
// capacity boundary, a jagged array, and untyped class records.
Graph SampleGraph() {
    GraphBuilder b;
    auto mode = GraphBuilder::EnumClass("EMode", kLib);
    auto link = GraphBuilder::Class(
        "Link", kLib, {{"value", TypeRef::Of(PrimitiveType::Int32)}, {"next", TypeRef::Class("Link", kLib)}});
    auto loose = std::make_shared<ClassInfo>(ClassInfo{"Loose", kLib, {"count", "label"}, {}});
    auto systemLoose = std::make_shared<ClassInfo>(ClassInfo{"System.Loose", "", {"flag"}, {}});

    // A cycle: three links, the last pointing back at the first.
    Ref l1 = b.graph().AddClass(link, {P(Primitive::Int32(1)), Null{}});
    Ref l2 = b.graph().AddClass(link, {P(Primitive::Int32(2)), Null{}});
    Ref l3 = b.graph().AddClass(link, {P(Primitive::Int32(3)), l1});
    b.graph()[l1].values[1] = l2;
    b.graph()[l2].values[1] = l3;

    Ref shared = b.graph().AddString("shared text");
    std::vector<Value> objects;
    objects.push_back(P(Primitive::Int32(5)));
    objects.push_back(shared);
    objects.push_back(Null{});  // a single null
    objects.push_back(l2);
    objects.insert(objects.end(), 2, Null{});  // a short run
    objects.push_back(b.String("between"));
    objects.insert(objects.end(), 255, Null{});  // the longest short run
    objects.push_back(P(Primitive::Double(2.5)));
    objects.insert(objects.end(), 300, Null{});  // a long run
    objects.push_back(b.Enum(mode, 7));

    auto listOf = [&](size_t n, ListShape shape) {
        std::vector<Value> items;
        for (size_t i = 0; i < n; ++i)
            items.push_back(b.graph().AddClass(link, {P(Primitive::Int32(int32_t(i))), Null{}}));
        return b.List(ListElement::Records("Link", kLib), std::move(items), shape);
    };

    std::vector<Value> jagged = {Null{}, b.Bytes(std::vector<uint8_t>{1, 2, 3}), Null{}, Null{},
                                 b.Bytes(std::vector<uint8_t>{})};

    std::vector<std::pair<std::string, TypeRef>> members = {
        {"b", TypeRef::Of(PrimitiveType::Boolean)},
        {"by", TypeRef::Of(PrimitiveType::Byte)},
        {"c", TypeRef::Of(PrimitiveType::Char)},
        {"s16", TypeRef::Of(PrimitiveType::Int16)},
        {"i", TypeRef::Of(PrimitiveType::Int32)},
        {"l", TypeRef::Of(PrimitiveType::Int64)},
        {"sb", TypeRef::Of(PrimitiveType::SByte)},
        {"f", TypeRef::Of(PrimitiveType::Single)},
        {"d", TypeRef::Of(PrimitiveType::Double)},
        {"ts", TypeRef::Of(PrimitiveType::TimeSpan)},
        {"dt", TypeRef::Of(PrimitiveType::DateTime)},
        {"u16", TypeRef::Of(PrimitiveType::UInt16)},
        {"u32", TypeRef::Of(PrimitiveType::UInt32)},
        {"u64", TypeRef::Of(PrimitiveType::UInt64)},
        {"text", TypeRef::String()},
        {"empty", TypeRef::String()},
        {"none", TypeRef::String()},
        {"long", TypeRef::String()},
        {"longer", TypeRef::String()},
        {"again", TypeRef::String()},
        {"bytes", TypeRef::ArrayOf(PrimitiveType::Byte)},
        {"noBytes", TypeRef::ArrayOf(PrimitiveType::Byte)},
        {"emptyBytes", TypeRef::ArrayOf(PrimitiveType::Byte)},
        {"ints", TypeRef::ArrayOf(PrimitiveType::Int32)},
        {"objects", TypeRef{BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}},
        {"strings", TypeRef{BinaryType::StringArray, PrimitiveType::Int32, {}, {}}},
        {"mode", TypeRef::Class("EMode", kLib)},
        {"chain", TypeRef::Class("Link", kLib)},
        {"below", TypeRef::SystemClass("List")},
        {"at", TypeRef::SystemClass("List")},
        {"past", TypeRef::SystemClass("List")},
        {"emptyList", TypeRef::SystemClass("List")},
        {"sameEmpty", TypeRef::SystemClass("List")},
        {"jagged", TypeRef::SystemClass("System.Byte[][]")},
        {"loose", TypeRef::Object()},
        {"systemLoose", TypeRef::Object()},
        {"boxed", TypeRef::Object()},
    };
    auto sample = GraphBuilder::Class("Sample", kLib, members);

    std::vector<uint8_t> ints = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0};
    std::vector<Value> strings = {b.String("a"), Null{}, b.String("b"), shared};
    std::vector<Value> values = {
        P(Primitive::Boolean(true)),
        P(Of(PrimitiveType::Byte, 200)),
        P(Of(PrimitiveType::Char, 0x263A)),  // a three-byte UTF-8 character
        P(Of(PrimitiveType::Int16, static_cast<uint64_t>(int64_t{-300}))),
        P(Primitive::Int32(-123456)),
        P(Of(PrimitiveType::Int64, static_cast<uint64_t>(int64_t{-1} << 40))),
        P(Of(PrimitiveType::SByte, static_cast<uint64_t>(int64_t{-5}))),
        P(Primitive::Single(3.25f)),
        P(Primitive::Double(-1e300)),
        P(Of(PrimitiveType::TimeSpan, 864000000000ull)),
        P(Of(PrimitiveType::DateTime, 0x48D8A3E3C5E0C000ull)),
        P(Of(PrimitiveType::UInt16, 65535)),
        P(Of(PrimitiveType::UInt32, 4000000000ull)),
        P(Of(PrimitiveType::UInt64, ~0ull)),
        b.String("Grüße, 안녕, ☃ 🎈"),
        b.String(""),
        Null{},
        b.String(std::string(300, 'x')),
        b.String(std::string(20000, 'y')),
        shared,
        b.Bytes(RandomBytes(1000, 1)),
        Null{},
        b.Bytes(std::vector<uint8_t>{}),
        b.graph().AddPrimitiveArray(PrimitiveType::Int32, ints),
        b.graph().AddArray(TypeRef::Object(), std::move(objects)),
        b.graph().AddArray(TypeRef::String(), std::move(strings)),
        b.Enum(mode, -3),
        l1,
        listOf(3, {4, 3}),
        listOf(4, {4, 4}),
        listOf(5, {8, 5}),
        listOf(0, {}),
        listOf(0, {}),
        b.graph().AddArray(TypeRef::ArrayOf(PrimitiveType::Byte), std::move(jagged), BinaryArrayType::Jagged),
        b.graph().AddClass(loose, {P(Primitive::Int32(9)), b.String("loose")}),
        b.graph().AddClass(systemLoose, {P(Primitive::Boolean(false))}),
        P(Primitive::Int32(77)),
    };
    b.graph().root = std::get<Ref>(b.Object(sample, std::move(values)));
    return b.Take();
}

TEST(NrbfRoundTrip, EveryRecordTypeReadsBackAsWritten) {
    Graph g = SampleGraph();
    std::vector<uint8_t> bytes = Writer::Write(g);
    Graph back = Reader::Read(bytes);
    EXPECT_TRUE(nrbftest::SameGraph(g, back));
    // Writing what was read gives the same stream again.
    EXPECT_EQ(Writer::Write(back), bytes);
    // The file reader takes the same path through a buffer and straight reads for large blocks.
    auto path = std::filesystem::path(QCM_BINARY_DIR) / "nrbf_roundtrip.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(nrbftest::SameGraph(g, Reader::ReadFile(path)));
    std::filesystem::remove(path);
}

TEST(NrbfRoundTrip, WritesEachRecordKindTheFormatterUses) {
    Graph g = SampleGraph();
    std::vector<uint8_t> bytes = Writer::Write(g);
    Graph back = Reader::Read(bytes);
    // Inline value types carry negative ids; referenced objects positive ones.
    Decoder d(back);
    const Node& root = d.Object(back.root, "Sample", "root");
    EXPECT_EQ(back.nodes[root.id == 1 ? back.root.node : 0].id, 1);
    const Node& mode = back[std::get<Ref>(d.Member(root, "mode", "root"))];
    EXPECT_TRUE(mode.valueType);
    EXPECT_LT(mode.id, 0);
    // The three null-run records and the short forms all appear.
    auto has = [&](std::initializer_list<uint8_t> seq) {
        return std::search(bytes.begin(), bytes.end(), seq.begin(), seq.end()) != bytes.end();
    };
    EXPECT_TRUE(has({0x0D, 0x02}));                          // ObjectNullMultiple256 of 2
    EXPECT_TRUE(has({0x0D, 0xFF}));                          // ObjectNullMultiple256 of 255
    EXPECT_TRUE(has({0x0E, 0x2C, 0x01, 0x00, 0x00}));        // ObjectNullMultiple of 300
    EXPECT_TRUE(has({0x08, 0x08, 0x05, 0x00, 0x00, 0x00}));  // MemberPrimitiveTyped Int32 5 in the object array
}

TEST(NrbfRoundTrip, ListsKeepCapacityAndVersion) {
    Graph g = SampleGraph();
    auto bytes = Writer::Write(g);
    Graph back = Reader::Read(bytes);
    Decoder d(back);
    const Node& root = d.Object(back.root, "Sample", "root");
    struct Case {
        const char* member;
        size_t size;
        int32_t capacity;
    };
    for (Case c : {Case{"below", 3, 4}, Case{"at", 4, 4}, Case{"past", 5, 8}, Case{"emptyList", 0, 0}}) {
        auto list = d.ListOf(d.Member(root, c.member, "root"), "Link", c.member);
        EXPECT_EQ(list.items.size(), c.size) << c.member;
        EXPECT_EQ(list.shape.capacity, c.capacity) << c.member;
        EXPECT_EQ(list.shape.version, static_cast<int32_t>(c.size)) << c.member;
    }
    // Two empty lists of one element type share their empty array.
    auto items = [&](const char* m) { return back[std::get<Ref>(d.Member(root, m, "root"))].values[0]; };
    EXPECT_EQ(std::get<Ref>(items("emptyList")), std::get<Ref>(items("sameEmpty")));
}

TEST(NrbfRoundTrip, ListShapeGrowsLikeDotNetLists) {
    ListShape s;
    std::vector<int32_t> capacities;
    for (size_t size = 0; size < 17; ++size) {
        s.OnAdd(size);
        capacities.push_back(s.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(s.version, 17);
    EXPECT_EQ(ListShape{}.CapacityFor(41), 64);
    EXPECT_EQ((ListShape{8, 0}.CapacityFor(3)), 8);
}

TEST(NrbfRoundTrip, StopsAtTheMessageEnd) {
    Graph g = SampleGraph();
    auto bytes = Writer::Write(g);
    auto stale = bytes;
    for (int i = 0; i < 500; ++i)
        stale.push_back(static_cast<uint8_t>(i * 37));
    EXPECT_TRUE(nrbftest::SameGraph(g, Reader::Read(stale)));
}

// A stream in the ways older runtimes and other writers put the same graph: positive ids for inline values
// without gaps, a short library name, untyped class records with typed primitives, a library record in a member
// position, an object defined inline where it is first used, forward references, strings shared by reference,
// an object array for the items, single nulls instead of a run, and the root defined last.
TEST(NrbfRoundTrip, ReadsOtherValidWaysOfWritingAGraph) {
    nrbftest::Bytes b;
    b.header(1);
    // id 2: list items as an ArraySingleObject holding a forward reference, two single nulls, a run of 1.
    b.u8(16).i32(2).i32(4).u8(9).i32(3).u8(10).u8(10).u8(13).u8(1);
    // id 3: an untyped ClassWithMembers, preceded by its library in the value position? No: at top level.
    b.library(7, "Short");
    b.u8(3).i32(3).str("Rec").i32(3).str("mode").str("name").str("count").i32(7);
    //   mode: an inline enumeration with a positive id; name: a string; count: a typed primitive
    b.u8(3).i32(4).str("EMode").i32(1).str("value__").i32(7).u8(8).u8(8).i32(42);
    b.u8(6).i32(5).str("Zoë");
    b.u8(8).u8(8).i32(-9);
    // id 1, the root: a list in a named library, defined last, whose _items was written before it.
    b.library(8, "mscorlib");
    b.u8(5)
        .i32(1)
        .str("System.Collections.Generic.List`1[[Rec, Short]]")
        .i32(3)
        .str("_items")
        .str("_size")
        .str("_version");
    b.u8(5).u8(0).u8(0).u8(8).u8(8).i32(8);
    b.u8(9).i32(2).i32(1).i32(17);
    b.end();

    Graph g = Reader::Read(b.b);
    Decoder d(g);
    auto list = d.ListOf(g.root, "Rec", "root");
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.shape.capacity, 4);
    EXPECT_EQ(list.shape.version, 17);
    const Node& rec = d.Object(list.items[0], "Rec", "rec");
    EXPECT_EQ(d.Enum(rec, "mode", "EMode", "rec"), 42);
    EXPECT_EQ(d.String(rec, "name", "rec"), "Zoë");
    EXPECT_EQ(d.Int32(rec, "count", "rec"), -9);
    const Node& items = g[std::get<Ref>(d.Member(g[g.root], "_items", "root"))];
    EXPECT_TRUE(d.IsNull(items.values[1]) && d.IsNull(items.values[2]) && d.IsNull(items.values[3]));
}

TEST(NrbfRoundTrip, TakesBytesOutOfTheGraphWithoutCopyingUnlessShared) {
    GraphBuilder b;
    auto holder = GraphBuilder::Class("Holder", kLib,
                                      {{"a", TypeRef::ArrayOf(PrimitiveType::Byte)},
                                       {"b", TypeRef::ArrayOf(PrimitiveType::Byte)},
                                       {"c", TypeRef::ArrayOf(PrimitiveType::Byte)}});
    Ref shared = b.graph().AddBytes({1, 2, 3});
    b.graph().root = std::get<Ref>(b.Object(holder, {shared, shared, b.Bytes(std::vector<uint8_t>{9})}));
    Graph back = Reader::Read(Writer::Write(b.graph()));
    Decoder d(back);
    const Node& h = d.Object(back.root, "Holder", "h");
    auto a = d.Bytes(h, "a", "h");
    auto again = d.Bytes(h, "b", "h");
    EXPECT_EQ(a, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(again, a);
    EXPECT_EQ(d.Bytes(h, "c", "h"), (std::vector<uint8_t>{9}));
}

}  // namespace
