/*
 * Reads shipped text pages into a title and a list of blocks. Load checks the name, tries the
 * wanted language and then English, and passes the first file it can read to Parse, which works
 * line by line and remembers only whether a paragraph is open.
 */
#include "platform/devices/LocalPage.h"

#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

namespace devices {

namespace {

constexpr size_t kMaxPageBytes = 256u << 10;

std::string_view Trim(std::string_view s) {
    // The cast matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Applied to both the page name and the language code, as both go into a file path; without '/'
// and '.' they cannot lead out of the pages folder.
bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    }
    return true;
}

}  // namespace

LocalPage LocalPage::Parse(std::string_view text) {
    LocalPage page;
    bool inParagraph = false;
    size_t start = 0;
    // The end counts as a line end, so a last line without a newline is still read; start then
    // becomes size + 1 and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            inParagraph = false;
            continue;
        }
        if (line.rfind("## ", 0) == 0) {
            page.blocks.push_back({Kind::Heading, std::string(Trim(line.substr(3)))});
            inParagraph = false;
        } else if (line.rfind("# ", 0) == 0 && page.title.empty()) {
            page.title = std::string(Trim(line.substr(2)));
            inParagraph = false;
        } else if (line.rfind("- ", 0) == 0) {
            page.blocks.push_back({Kind::Bullet, std::string(Trim(line.substr(2)))});
            inParagraph = false;
        } else if (inParagraph) {
            // An open paragraph is always the last block, since each other kind of block closes
            // it; back() therefore exists here.
            page.blocks.back().text += " ";
            page.blocks.back().text += line;
        } else {
            page.blocks.push_back({Kind::Paragraph, std::string(line)});
            inParagraph = true;
        }
    }
    return page;
}

std::optional<LocalPage> LocalPage::Load(std::string_view name, std::string_view languageCode) {
    if (!PlainName(name))
        return std::nullopt;
    const auto folder = engine::Application::streamingAssetsPath() / "pages";
    for (std::string_view code : {languageCode, std::string_view("en")}) {
        // A malformed language code is skipped, which still leaves English to try.
        if (!PlainName(code))
            continue;
        auto text =
            engine::Files::ReadText(folder / (std::string(name) + "." + std::string(code) + ".txt"), kMaxPageBytes);
        if (text)
            return Parse(*text);
    }
    return std::nullopt;
}

}  // namespace devices
