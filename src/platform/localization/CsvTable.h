#pragma once
// Rows of a CSV text (RFC 4180: comma separated, fields in double quotes may hold commas, quotes written twice
// and line breaks). A leading UTF-8 byte-order mark is skipped; lines may end in CRLF or LF.
#include <string>
#include <string_view>
#include <vector>

namespace localization {

class CsvTable {
public:
    // Throws std::runtime_error naming `sourceName` and the line when a quoted field is not closed or a closing
    // quote is followed by anything but a comma or a line end.
    static std::vector<std::vector<std::string>> Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace localization
