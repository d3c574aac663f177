// Truncated, corrupt and hostile streams: each throws FormatError naming what is wrong and where, and none
// crashes, reads past its input or allocates what the stream cannot describe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NrbfTestBytes.h"
#include "platform/serialization/Decoder.h"
#include "platform/serialization/GraphBuilder.h"
#include "platform/serialization/Reader.h"
#include "platform/serialization/Writer.h"

using namespace serialization;
using nrbftest::Bytes;

namespace {

// A class record "C" (id `id`) with one Int32 member, in library 2.
Bytes& SmallClass(Bytes& b, int32_t id, int32_t value) {
    // Takes 23 bytes: 1 for the record type, 4 for the id, 2 for the name with its length, 4 for
    // the member count, 2 for the member name, 2 for its type, 4 for the library id and 4 for the
    // value. Offsets after it, such as 26 + 23 = 49, rest on this.
    return b.u8(5).i32(id).str("C").i32(1).str("v").u8(0).u8(8).i32(2).i32(value);
}

// The header takes 17 bytes and the library record 1 + 4 + 1 + 3 = 9, so whatever a case adds
// begins at offset 26. The root is object 1.
Bytes Start() {
    Bytes b;
    b.header(1).library(2, "Lib");
    return b;
}

// Both the message part and the offset must match, so a case cannot pass by failing for another
// reason elsewhere in the stream.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;  // a part of the error message
    uint64_t offset;      // where the error is reported
};

std::vector<BadCase> Cases() {
    std::vector<BadCase> cases;
    auto add = [&](const char* name, Bytes b, const char* message, uint64_t offset) {
        cases.push_back({name, std::move(b.b), message, offset});
    };
    add("empty stream", Bytes{}, "stream ends inside the serialization header", 0);
    {
        Bytes b;
        b.u8(5).i32(1);
        add("no header", b, "not an MS-NRBF stream", 0);
    }
    {
        Bytes b;
        // The header fields after the record type are root id 1, header id -1, major version 2 and
        // minor version 0.
        b.u8(0).i32(1).i32(-1).i32(2).i32(0).end();
        add("wrong version", b, "unsupported MS-NRBF version 2.0", 0);
    }
    {
        Bytes b = Start();
        SmallClass(b, 1, 5);
        add("no message end", b, "no message-end record", 49);
    }
    {
        Bytes b = Start();
        b.u8(99);
        add("unknown record type", b, "unknown record type 99", 26);
    }
    {
        Bytes b = Start();
        b.u8(21);
        add("method call", b, "MethodCall record", 26);
    }
    {
        Bytes b = Start();
        // String lengths carry seven bits a byte, lowest first, with the top bit meaning that more
        // follow. These four bytes give 268435455, but only three bytes of text come after them.
        // The error is at 26 + 1 + 4 + 4 = 35, where the text starts.
        b.u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).raw("abc");
        add("string length past the end", b, "bytes needed", 35);
    }
    {
        Bytes b = Start();
        // Five bytes of seven set bits give 35 bits, more than a length can have. The error is at
        // 31, where the length itself starts.
        b.u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F);
        add("string length of six bytes", b, "bad length of a string", 31);
    }
    {
        Bytes b = Start();
        // The count is refused at its own offset, 26 + 1 + 4 + 2 = 33, before any member names are
        // read.
        b.u8(5).i32(1).str("C").i32(0x7FFFFFFF);
        add("huge member count", b, "member count 2147483647 is more than", 33);
    }
    {
        Bytes b = Start();
        b.u8(15).i32(1).i32(0x7FFFFFFF).u8(8);
        add("huge primitive array", b, "stream ends inside the elements of a primitive array", 36);
    }
    {
        Bytes b = Start();
        // The run of nulls fills the array exactly, so the counts agree with each other. Only a
        // limit tied to the size of the stream stops a few bytes from asking for two billion
        // elements.
        b.u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end();
        add("huge object array of nulls", b, "larger than this stream can describe", 26);
    }
    {
        Bytes b = Start();
        b.u8(16).i32(1).i32(-4);
        add("negative array length", b, "negative array length", 31);
    }
    {
        Bytes b = Start();
        // The offset is that of the run record, after the 9 bytes of the array record: 26 + 9 =
        // 35.
        b.u8(16).i32(1).i32(3).u8(13).u8(4).end();
        add("null run overruns the array", b, "a run of 4 nulls overruns the array's 3 elements", 35);
    }
    {
        Bytes b = Start();
        b.u8(7).i32(1).u8(2).i32(0x20000000).end();
        add("huge rank", b, "array rank", 32);
    }
    {
        Bytes b = Start();
        b.u8(7).i32(1).u8(9).end();
        add("bad array shape", b, "invalid array shape 9", 31);
    }
    {
        Bytes b = Start();
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(9);
        add("bad member type kind", b, "invalid member type kind 9", 39);
    }
    {
        Bytes b = Start();
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(0).u8(17);
        add("null primitive type", b, "invalid primitive type 17", 40);
    }
    {
        Bytes b = Start();
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(0).u8(8).i32(3).i32(5).end();
        add("unknown library", b, "library id 3 is used before", 41);
    }
    {
        Bytes b = Start();
        b.u8(1).i32(1).i32(7).end();
        add("class id without metadata", b, "class of object id 7, which has not appeared", 31);
    }
    {
        Bytes b = Start();
        // References may point forward, so this one can be judged only when the stream has ended.
        // The error still names the place of the reference, 44, and not the end.
        b.u8(5).i32(1).str("C").i32(1).str("r").u8(2).i32(2).u8(9).i32(99).end();
        add("reference never defined", b, "object id 99, which is never defined", 44);
    }
    {
        // The header names root 4 but only object 1 is defined. Offset 49 is the message-end
        // record, the point at which the root is known to be absent.
        Bytes b;
        b.header(4).library(2, "Lib");
        SmallClass(b, 1, 5).end();
        add("root never defined", b, "root object id 4", 49);
    }
    {
        Bytes b = Start();
        SmallClass(b, 1, 5);
        b.u8(1).i32(1).i32(1).i32(6).end();
        add("duplicate id", b, "object id 1 is defined twice", 49);
    }
    {
        Bytes b = Start();
        b.u8(6).i32(0).str("x").end();
        add("object id 0", b, "object id 0 is not allowed", 26);
    }
    {
        Bytes b = Start();
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(2).i32(2).u8(14).i32(3).end();
        add("null run in a member", b, "a run of nulls outside an array", 44);
    }
    {
        Bytes b = Start();
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(2).i32(2).u8(11);
        add("message end in a value position", b, "MessageEnd record (11) in a value position", 44);
    }
    {
        Bytes b = Start();
        // The class record is accepted with its Decimal member type; the error comes at 45, where
        // the value would begin.
        b.u8(5).i32(1).str("C").i32(1).str("v").u8(0).u8(5).i32(2).u8(1);
        add("decimal member", b, "Decimal are not supported", 45);
    }
    {
        Bytes b = Start();
        // Offset 27 is the repeated id, one byte after the record type at 26.
        b.library(2, "Again");
        add("library twice", b, "library id 2 is defined twice", 27);
    }
    {
        // Records nested inline 100 levels deep: each member's value is the next record.
        Bytes b = Start();
        // The first record takes 24 bytes and ends at 50, and each one after it takes 9. Records 2
        // to 64 end at 50 + 63 * 9 = 617, so the 65th, the first one too deep, starts at the
        // expected offset.
        b.u8(5).i32(-1).str("N").i32(1).str("n").u8(4).str("N").i32(2).i32(2);
        for (int i = 2; i <= 100; ++i)
            b.u8(1).i32(-i).i32(-1);
        add("deep nesting", b, "nested deeper than 64 levels", 617);
    }
    return cases;
}

TEST(NrbfBadInput, EachFaultThrowsWithWhatAndWhere) {
    for (const BadCase& c : Cases()) {
        try {
            Reader::Read(c.bytes);
            // Does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("byte offset"), std::string::npos) << c.name;
            EXPECT_EQ(e.offset(), c.offset) << c.name << ": " << e.what();
        }
    }
}

// Ids need not be small or in order: one far from the others, met before the ids around it, is still found by
// reference and still caught when it is defined again.
TEST(NrbfBadInput, IdsFarFromTheOthersResolveAndRepeatsAreCaught) {
    // Object 500 comes first and gives its class to all the others by id. Then come 1 to 300 and
    // both ends of the Int32 range; with repeat set, 500 is defined once more.
    auto stream = [](bool repeat) {
        Bytes b;
        b.header(500).library(2, "Lib");
        SmallClass(b, 500, 7);
        for (int32_t id = 1; id <= 300; ++id)
            b.u8(1).i32(id).i32(500).i32(id);
        b.u8(1).i32(INT32_MIN).i32(500).i32(-1).u8(1).i32(INT32_MAX).i32(500).i32(-2);
        if (repeat)
            b.u8(1).i32(500).i32(500).i32(8);
        return b.end().b;
    };
    Graph g = Reader::Read(stream(false));
    // One object with id 500, 300 with small ids and the two extremes. The last node is the last
    // one read, so nodes stand in stream order.
    ASSERT_EQ(g.nodes.size(), 303u);
    EXPECT_EQ(g[g.root].id, 500);
    EXPECT_EQ(g[g.root].values.at(0), Value(Primitive::Int32(7)));
    EXPECT_EQ(g.nodes.back().id, INT32_MAX);
    try {
        Reader::Read(stream(true));
        ADD_FAILURE() << "a repeated id was read";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("object id 500 is defined twice"), std::string::npos) << e.what();
    }
}

// Cycles are fine in a graph; a document mapping that meets one sees a type mismatch, never recursion.
TEST(NrbfBadInput, ReferenceCyclesReadAndFailTypeChecks) {
    Bytes b = Start();
    // A list whose _items is the list itself.
    b.u8(4).i32(1).str("System.Collections.Generic.List`1[[C, Lib]]").i32(3).str("_items").str("_size").str("_version");
    // The member types come first: one object and two Int32. Then the values: a reference to id 1,
    // which is this very record, and zero for size and version.
    b.u8(2).u8(0).u8(0).u8(8).u8(8).u8(9).i32(1).i32(0).i32(0).end();
    Graph g = Reader::Read(b.b);
    Decoder d(g);
    try {
        // Expects an array behind _items and finds a class record, so it stops there without
        // following the reference again.
        d.ListOf(g.root, "C", "list");
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("list._items: expected a one-dimensional array of objects"),
                  std::string::npos)
            << e.what();
    }
}

TEST(NrbfBadInput, WrongTypesNameThePath) {
    GraphBuilder builder;
    auto c = GraphBuilder::Class("C", "Lib", {{"v", TypeRef::Of(PrimitiveType::Single)}});
    // The member is stored as a Single, so asking for an Int32 must fail rather than convert.
    builder.graph().root = std::get<Ref>(builder.Object(c, {Primitive::Single(1)}));
    Graph g = Reader::Read(Writer::Write(builder.graph()));
    Decoder d(g);
    EXPECT_THROW(d.Object(g.root, "D", "root"), FormatError);
    try {
        d.Int32(d.Object(g.root, "C", "root"), "v", "root");
        FAIL();
    } catch (const FormatError& e) {
        // The offset is the start of the object's record, after 17 bytes of header and 9 of
        // library, not that of the value.
        EXPECT_STREQ(e.what(), "root.v: expected a Int32 value, found a Single value (at byte offset 26)");
    }
    // The class has no member w, which is an error too and not a default value.
    EXPECT_THROW(d.Int32(d.Object(g.root, "C", "root"), "w", "root"), FormatError);
}

// Every prefix of a valid stream and every single-byte change either reads or throws FormatError.
TEST(NrbfBadInput, TruncationsAndByteFlipsNeverCrash) {
    for (const char* fixture : {"comic.hex", "comic_list.hex", "unlock_state.hex"}) {
        std::vector<uint8_t> good = nrbftest::LoadHex(fixture);
        ASSERT_NO_THROW(Reader::Read(good)) << fixture;
        // Stops one byte short of the whole stream, so every cut loses at least the last byte and
        // has to throw.
        for (size_t n = 0; n < good.size(); ++n) {
            EXPECT_THROW(Reader::Read(std::span(good.data(), n)), FormatError) << fixture << " cut at " << n;
        }
        for (size_t i = 0; i < good.size(); ++i) {
            // 0xFF inverts the whole byte and 0x01 flips only its lowest bit: 0x05 becomes 0xFA
            // and 0x04. The second often gives a neighbouring value that looks plausible.
            for (uint8_t x : {uint8_t{0xFF}, uint8_t{0x01}}) {
                std::vector<uint8_t> bad = good;
                bad[i] ^= x;
                try {
                    // A changed byte may still make a valid stream, so a normal return is
                    // accepted. Any exception other than FormatError leaves the test and fails it.
                    Reader::Read(bad);
                } catch (const FormatError&) {
                }
            }
        }
    }
}

// An inline value-type record whose member refers back to itself reads as a graph but has no stream form.
TEST(NrbfBadInput, ValueTypeThatContainsItselfIsNotWritten) {
    Bytes b = Start();
    b.u8(5).i32(1).str("Holder").i32(1).str("v").u8(4).str("V").i32(2).i32(2);
    // This record is the value of v, written inline with id -2, and its own member refers to -2.
    // Writing such a value inline would mean writing it inside itself without end, so the writer
    // has to refuse it.
    b.u8(5).i32(-2).str("V").i32(1).str("self").u8(4).str("V").i32(2).i32(2).u8(9).i32(-2).end();
    Graph g = Reader::Read(b.b);
    EXPECT_THROW(Writer::Write(g), std::invalid_argument);
}

TEST(NrbfBadInput, MissingOrUnreadableFile) {
    try {
        Reader::ReadFile("/nonexistent/dir/comic.data");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open /nonexistent/dir/comic.data"), std::string::npos);
    }
    // The path is a directory, which must be reported as a FormatError like the absent file above.
    EXPECT_THROW(Reader::ReadFile(QCM_TEST_DATA_DIR), FormatError);
    // A named pipe is refused at once instead of waiting for a writer.
    const auto fifo = std::filesystem::temp_directory_path() / ("qcm-nrbf-fifo-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs at the same time from meeting on one pipe.
    // Opening a pipe for reading normally blocks until a writer opens it, and no writer ever comes
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    try {
        Reader::ReadFile(fifo);
        // Records the failure without returning, so the pipe is still removed below.
        ADD_FAILURE();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    std::filesystem::remove(fifo);
}

}  // namespace
