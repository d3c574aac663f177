/*
 * Splits CSV text into rows of fields in one pass over the characters. Characters collect in
 * field, a comma moves it into row, and endRow moves the row into rows. A quoted field is read by
 * its own inner loop, and line is kept only for error messages.
 */
#include "platform/localization/CsvTable.h"

#include <stdexcept>

namespace localization {

std::vector<std::vector<std::string>> CsvTable::Parse(std::string_view text, std::string_view sourceName) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    size_t line = 1;
    size_t i = 0;
    bool rowHasContent = false;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(std::string(sourceName) + ", line " + std::to_string(line) + ": " + what +
                                 ". Put the text in double quotes and write a quote inside it as two quotes.");
    };
    // A blank line yields one empty field and is dropped, but a line holding only "" is kept,
    // because reading a quoted field sets rowHasContent.
    auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        if (rowHasContent || row.size() > 1 || !row.front().empty())
            rows.push_back(std::move(row));
        row.clear();
        rowHasContent = false;
    };
    while (i < text.size()) {
        char c = text[i];
        // A quote opens a quoted field only at the field's start; in a"b it is plain text.
        if (c == '"' && field.empty()) {
            size_t startLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char q = text[i++];
                if (q == '"') {
                    // The input "a ""b""" becomes a "b": each pair adds one quote, and the last
                    // single quote closes the field.
                    if (i < text.size() && text[i] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        closed = true;
                        break;
                    }
                } else {
                    if (q == '\n')
                        ++line;
                    field += q;
                }
            }
            if (!closed) {
                line = startLine;
                fail("a quoted field is never closed");
            }
            rowHasContent = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                fail("text follows the closing quote of a field");
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            rowHasContent = true;
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        } else if (c == '\n') {
            endRow();
            ++line;
            ++i;
        } else {
            field += c;
            ++i;
        }
    }
    // Handles a last line without a line break; after a final line break both tests are false and
    // no extra row appears.
    if (rowHasContent || !field.empty())
        endRow();
    return rows;
}

}  // namespace localization
