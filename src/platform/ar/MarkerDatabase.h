#pragma once
// The marker database: which tag ids the recognition accepts. A database is a pair of files with one name, an
// XML definition ("<Marker id=... />" entries under a tag36h11 "MarkerDatabase") and a plain list (a
// "QCMMARKERS" header line, comments, "family tag36h11", one id per line). When both are present only the ids
// both list are accepted, so a damaged file can only hide markers, never admit a wrong one.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ar {

class MarkerDatabase {
public:
    // The ids of an XML definition; a problem is added to `errors`.
    static std::vector<int> ParseXml(const std::string& text, const std::string& where,
                                     std::vector<std::string>& errors);
    // The ids of a plain list; a problem is added to `errors`.
    static std::vector<int> ParseList(const std::string& text, const std::string& where,
                                      std::vector<std::string>& errors);

    // Reads `folder`/`name`.xml and `folder`/`name`.dat, never through a link (nor a link in place of `folder`).
    static MarkerDatabase Load(const std::filesystem::path& folder, const std::string& name);
    // A database of the given ids (tools and tests).
    static MarkerDatabase FromIds(const std::vector<int>& ids);

    bool Contains(int id) const { return mIds.count(id) > 0; }
    const std::set<int>& ids() const { return mIds; }
    bool empty() const { return mIds.empty(); }
    // What was wrong with the files, for the log.
    const std::vector<std::string>& errors() const { return mErrors; }

private:
    std::set<int> mIds;
    std::vector<std::string> mErrors;
};

}  // namespace ar
