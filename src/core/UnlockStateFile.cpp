/*
 * Turns unlock records into a serialized object graph and back, and moves the bytes to and from
 * disk. Writing goes through ToGraph and the Writer to an atomic file write; reading goes through
 * the Reader to Records, which Decode, FromGraph and Read share. The class descriptions and the
 * decoding calls spell out the same type and field names, so a change to one must be made in the
 * other or the files no longer read back.
 */
#include "core/UnlockStateFile.h"

#include "platform/engine/Enum.h"
#include "platform/engine/Files.h"
#include "platform/serialization/Decoder.h"
#include "platform/serialization/GraphBuilder.h"
#include "platform/serialization/Reader.h"
#include "platform/serialization/Writer.h"

namespace {

using serialization::GraphBuilder;
using serialization::TypeRef;

// The library of the app's record classes, as a string the class descriptions can hold.
const std::string& Library() {
    static const std::string library(serialization::kAppLibrary);
    return library;
}

const std::shared_ptr<const serialization::ClassInfo>& UnlocksClass() {
    static const auto c = GraphBuilder::EnumClass("EUnlocks", Library());
    return c;
}

// The member order is a contract with ToGraph, which passes the values by position: unlock, name,
// isunlocked. The description is built on first use and shared by all records.
const std::shared_ptr<const serialization::ClassInfo>& SaveDataClass() {
    static const auto c = GraphBuilder::Class("SaveData", Library(),
                                              {{"unlock", TypeRef::Class("EUnlocks", Library())},
                                               {"name", TypeRef::String()},
                                               {"isunlocked", TypeRef::Of(serialization::PrimitiveType::Boolean)}});
    return c;
}

serialization::Graph ToGraph(const std::vector<SaveData>& records) {
    GraphBuilder b;
    std::vector<serialization::Value> items;
    items.reserve(records.size());
    for (const SaveData& r : records) {
        items.push_back(b.Object(SaveDataClass(), {b.Enum(UnlocksClass(), engine::ToInt(r.unlock)), b.String(r.name),
                                                   serialization::Primitive::Boolean(r.isunlocked)}));
    }
    // A list built by appending: the capacity grows 4, 8, 16 ... and every append counts as one change.
    serialization::ListShape shape{0, static_cast<int32_t>(records.size())};
    // The list becomes the graph's root, which is where Records starts reading.
    b.graph().root = std::get<serialization::Ref>(
        b.List(serialization::ListElement::Records("SaveData", Library()), std::move(items), shape));
    return b.Take();
}

// The result is all or nothing: an exception on one record discards those already decoded, so no
// caller sees part of a list. The where text points to the record by index, as in "unlock
// state[3]" for the fourth.
std::vector<SaveData> Records(serialization::Graph& graph) {
    serialization::Decoder d(graph);
    auto list = d.ListOf(graph.root, "SaveData", "unlock state");
    std::vector<SaveData> out;
    out.reserve(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
        std::string where = "unlock state[" + std::to_string(i) + "]";
        const auto& n = d.Object(list.items[i], "SaveData", where, list.offset);
        SaveData r;
        // The cast takes whatever number the decoder returns; LoadDataFile passes over a record
        // whose unit the registry rejects.
        r.unlock = static_cast<EUnlocks>(d.Enum(n, "unlock", "EUnlocks", where));
        // A null name becomes an empty string and does not fail the record.
        r.name = d.String(n, "name", where).value_or("");
        r.isunlocked = d.Boolean(n, "isunlocked", where);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

std::vector<SaveData> UnlockStateFile::RecordsFor(const std::function<bool(EUnlocks)>& unlocked) {
    std::vector<SaveData> records;
    for (EUnlocks u : engine::Enum<EUnlocks>::Values())
        records.push_back({u, engine::Enum<EUnlocks>::Name(u), unlocked(u)});
    return records;
}

std::vector<uint8_t> UnlockStateFile::Encode(const std::vector<SaveData>& records) {
    return serialization::Writer::Write(ToGraph(records));
}

std::vector<SaveData> UnlockStateFile::Decode(std::span<const uint8_t> bytes) {
    auto graph = serialization::Reader::Read(bytes);
    return Records(graph);
}

std::vector<SaveData> UnlockStateFile::FromGraph(serialization::Graph& graph) {
    return Records(graph);
}

bool UnlockStateFile::Write(const std::filesystem::path& path, const std::vector<SaveData>& records) {
    return engine::Files::WriteAtomic(path, Encode(records));
}

std::vector<SaveData> UnlockStateFile::Read(const std::filesystem::path& path) {
    auto graph = serialization::Reader::ReadFile(path);
    // Only errors from Records get the path put in front here, with the offset kept; those from
    // ReadFile pass through as they are.
    try {
        return Records(graph);
    } catch (const serialization::FormatError& e) {
        throw serialization::FormatError(path.string() + ": " + e.detail(), e.offset());
    }
}
