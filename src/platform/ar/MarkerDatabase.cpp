/*
 * Builds the set of accepted marker ids from two files with the same base name, or directly from a
 * list of numbers. Load reads each file, parses it to raw ids and filters these through Codes
 * before combining the two sets. Problems found on the way do not stop the load: they are added to
 * one error list, and the result holds whatever ids remain, possibly none.
 */
#include "platform/ar/MarkerDatabase.h"

#include <optional>
#include <regex>
#include <sstream>

#include "platform/ar/TagFamily.h"
#include "platform/engine/Files.h"
#include "platform/engine/FolderHandle.h"

namespace ar {

namespace {

// A database file is a few kilobytes; anything far larger is not one.
constexpr uint64_t kMaxFileBytes = 4u << 20;

// Keeps the ids that are codes of the family; reports the others.
std::set<int> Codes(const std::vector<int>& ids, const std::string& where, std::vector<std::string>& errors) {
    // A set, so an id listed twice counts once and the two files can be compared whatever their
    // order.
    std::set<int> out;
    for (int id : ids) {
        if (id < 0 || id >= TagFamily::CodeCount())
            errors.push_back(where + ": the id " + std::to_string(id) + " is not a tag36h11 code (0 to " +
                             std::to_string(TagFamily::CodeCount() - 1) + ").");
        else
            out.insert(id);
    }
    return out;
}

}  // namespace

std::vector<int> MarkerDatabase::ParseXml(const std::string& text, const std::string& where,
                                          std::vector<std::string>& errors) {
    std::vector<int> ids;
    // This is a plain text search, so the attribute must be written exactly so, with double quotes
    // and no spaces around the equals sign.
    if (text.find("family=\"tag36h11\"") == std::string::npos) {
        errors.push_back(where + ": the database does not name the tag family tag36h11. Add family=\"tag36h11\".");
        return ids;
    }
    // At most nine digits keep std::stoi within int; the optional minus lets a negative id through
    // so that Codes can report it.
    static const std::regex marker(R"re(<Marker\s+id="(-?\d{1,9})")re");
    for (std::sregex_iterator it(text.begin(), text.end(), marker), end; it != end; ++it)
        ids.push_back(std::stoi((*it)[1]));
    return ids;
}

std::vector<int> MarkerDatabase::ParseList(const std::string& text, const std::string& where,
                                           std::vector<std::string>& errors) {
    std::vector<int> ids;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // std::getline leaves the carriage return of a CRLF file, which would make the family
        // comparison and the id check fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string at = where + ", line " + std::to_string(lineNo);
        if (lineNo == 1) {
            if (line.rfind("QCMMARKERS", 0) != 0) {
                errors.push_back(at + ": the file does not start with QCMMARKERS.");
                return {};
            }
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("family ", 0) == 0) {
            if (line != "family tag36h11") {
                errors.push_back(at + ": the family is not tag36h11.");
                return {};
            }
            continue;
        }
        try {
            size_t used = 0;
            const int id = std::stoi(line, &used);
            // For "12a" std::stoi returns 12 with used 2 of 3, so the line is rejected through the
            // catch below, as is a number too large for int.
            if (used != line.size())
                throw std::invalid_argument(line);
            ids.push_back(id);
        } catch (const std::exception&) {
            errors.push_back(at + ": \"" + line + "\" is not a marker id. Write one id per line.");
        }
    }
    return ids;
}

MarkerDatabase MarkerDatabase::Load(const std::filesystem::path& folder, const std::string& name) {
    MarkerDatabase db;
    const std::filesystem::path xmlPath = folder / (name + ".xml");
    const std::filesystem::path listPath = folder / (name + ".dat");
    std::optional<std::set<int>> xml, list;
    // The folder and its files are read without following links: the app's copy lives in its data folder.
    std::string why;
    const engine::FolderHandle place = engine::FolderHandle::Open(folder, false, why);
    auto read = [&](const std::filesystem::path& path) -> std::optional<std::string> {
        // Starts with the reason the folder failed to open, since no read is then tried that could
        // supply one.
        std::string error = why;
        std::optional<std::string> text;
        if (place)
            text = engine::Files::ReadText(place, path.filename().string(), kMaxFileBytes, &error);
        if (!text)
            db.mErrors.push_back(path.string() + ": the marker database cannot be read (" + error + ").");
        return text;
    };
    if (auto text = read(xmlPath))
        xml = Codes(ParseXml(*text, xmlPath.string(), db.mErrors), xmlPath.string(), db.mErrors);
    if (auto text = read(listPath))
        list = Codes(ParseList(*text, listPath.string(), db.mErrors), listPath.string(), db.mErrors);

    // A file that was read but rejected by its parser counts as an empty set here, so nothing is
    // accepted. Sets {1, 2, 3} and {2, 3, 4} give {2, 3} and an error.
    if (xml && list) {
        for (int id : *xml)
            if (list->count(id))
                db.mIds.insert(id);
        if (*xml != *list)
            db.mErrors.push_back(name +
                                 ": the two database files list different ids; only the ids both list are "
                                 "accepted.");
    } else if (xml) {
        // Reached only when the .dat file could not be read, which is already in mErrors.
        db.mIds = *xml;
    } else if (list) {
        db.mIds = *list;
    }
    return db;
}

MarkerDatabase MarkerDatabase::FromIds(const std::vector<int>& ids) {
    MarkerDatabase db;
    // The label takes the place of a file path in the messages.
    db.mIds = Codes(ids, "marker ids", db.mErrors);
    return db;
}

}  // namespace ar
