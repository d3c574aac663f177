/*
 * Keeps typed settings in a map in memory and mirrors them to a text file. The first access
 * through Loaded reads the file; later reads come from the map, and each set or effective delete
 * writes the whole map out again. A file that cannot be read, or has damaged lines, is set aside
 * before a new one may take its place; if that fails, keepFile blocks writing and the settings
 * live in memory. The store is one shared object, which UseFile or the reset hook replaces with a
 * fresh one that loads again on next use.
 */
#include "platform/engine/PlayerPrefs.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// One "kind<TAB>key<TAB>value" line per key; kind is i, f or s. Tabs, newlines and backslashes in keys and
// values are escaped, so every line stands on its own and a damaged line costs only its own key.
using Value = std::variant<int, float, std::string>;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    bool keepFile = false;  // the file on disk could not be read nor set aside: it is never overwritten
};

// Gives the raw store without loading it. Code that needs the values goes through Loaded instead.
Store& S() {
    static Store s;
    static bool hooked = (World::AddResetHook([] { S() = Store{}; }), true);
    (void)hooked;
    return s;
}

// A tab becomes a backslash and a t. The backslash itself is doubled, so that Unescape can tell
// those two characters from the same two typed by a user.
std::string Escape(std::string_view in) {
    std::string out;
    for (char c : in) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape. It returns false on an unknown escape or a lone backslash at the end, and out
// may then hold part of the text.
bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i >= in.size())
            return false;
        switch (in[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// For "i<TAB>volume<TAB>7" the tabs are at 1 and 8, so the key is the 6 characters from position 2
// and the value is "7". On false, key may already be filled but value is untouched.
bool ParseLine(std::string_view line, std::string& key, Value& value) {
    size_t t1 = line.find('\t');
    // The kind is exactly one character, so the first tab has to be at position 1.
    if (t1 != 1)
        return false;
    size_t t2 = line.find('\t', 2);
    if (t2 == std::string_view::npos)
        return false;
    if (!Unescape(line.substr(2, t2 - 2), key) || key.empty())
        return false;
    std::string_view v = line.substr(t2 + 1);
    switch (line[0]) {
        case 'i': {
            int x = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
            // The number must use up the whole field: "7x" is refused, not read as 7.
            if (ec != std::errc() || p != v.data() + v.size())
                return false;
            value = x;
            return true;
        }
        case 'f': {
            float x = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
            if (ec != std::errc() || p != v.data() + v.size())
                return false;
            value = x;
            return true;
        }
        case 's': {
            std::string x;
            if (!Unescape(v, x))
                return false;
            value = std::move(x);
            return true;
        }
        default:
            return false;
    }
}

void Write(Store& s) {
    // Changes still reach the map in this state; they are just not saved.
    if (s.keepFile)
        return;
    std::string text;
    for (const auto& [key, value] : s.values) {
        if (auto* i = std::get_if<int>(&value)) {
            text += "i\t" + Escape(key) + "\t" + std::to_string(*i) + "\n";
        } else if (auto* f = std::get_if<float>(&value)) {
            char buf[32];
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // float, such as 0.1, which fits well within 32 characters.
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *f);
            (void)ec;
            text += "f\t" + Escape(key) + "\t" + std::string(buf, p) + "\n";
        } else {
            text += "s\t" + Escape(key) + "\t" + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    Files::WriteAtomic(s.file, text);
}

// Reads the file at most once per store and returns the store whatever happened, so callers need
// no error path.
Store& Loaded() {
    Store& s = S();
    if (s.loaded)
        return s;
    // Set before reading, so a missing or unreadable file is not tried, or warned about, again on
    // each access.
    s.loaded = true;
    // A path given to UseFile wins; the default is filled in when none was set.
    if (s.file.empty())
        s.file = Application::persistentDataPath() / "settings.txt";
    std::error_code ec;
    // With no file yet, the store starts empty and nothing is created until the first write.
    if (!std::filesystem::exists(s.file, ec))
        return s;
    std::string why;
    auto text = Files::ReadText(s.file, 16u << 20, &why);
    if (!text) {
        if (auto kept = Files::SetAside(s.file)) {
            Debug::LogWarning("The settings file cannot be read (" + why + "); it is kept as " +
                              kept->filename().string() + " and the app starts with default settings");
        } else {
            s.keepFile = true;
            Debug::LogWarning("The settings file cannot be read (" + why +
                              ") nor set aside; it is left as it is and settings are kept in memory only");
        }
        return s;
    }
    size_t bad = 0, start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // A last line without a newline is still read.
        if (end == std::string::npos)
            end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        std::string key;
        Value value;
        if (ParseLine(line, key, value)) {
            // If a key occurs twice, the later line wins.
            s.values[key] = std::move(value);
        } else {
            ++bad;
        }
    }
    if (bad > 0) {
        const std::string damaged =
            "The settings file " + s.file.string() + " has " + std::to_string(bad) + " damaged line(s)";
        const std::string readable = std::to_string(s.values.size()) + " readable setting(s) are kept";
        // The damaged lines are only dropped from the file once the file is kept aside.
        if (auto kept = Files::SetAside(s.file)) {
            Debug::LogWarning(damaged + "; it is kept as " + kept->filename().string() + " and the " + readable);
            // The readable settings are written back at once rather than at the next change.
            Write(s);
        } else {
            s.keepFile = true;
            Debug::LogWarning(damaged + "; it cannot be kept aside, so it is left as it is and the " + readable +
                              " in memory");
        }
    }
    return s;
}

template <class T>
const T* Get(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // A key stored as another kind also gives null, so GetInt on a float setting answers the
    // default and does not convert.
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
void Set(std::string_view key, T value) {
    Store& s = Loaded();
    // The new value replaces the old one whatever its kind: after SetFloat, GetInt on that key
    // answers its default.
    s.values[std::string(key)] = std::move(value);
    Write(s);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Get<int>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = Loaded();
    // The kind is not looked at, so this can be true while a getter of another type still answers
    // its default.
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // Deleting an unknown key leaves the file unwritten.
    if (it == s.values.end())
        return;
    s.values.erase(it);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    Write(s);
}

void PlayerPrefs::Save() {
    // Setters and deletes already write, so this rewrites the current values; it also creates the
    // file if nothing was ever set.
    Write(Loaded());
}

void PlayerPrefs::UseFile(std::filesystem::path path) {
    Store& s = S();
    // The old store goes without a write, along with its loaded and keepFile flags. The new file
    // is read on the next access, not here.
    s = Store{};
    s.file = std::move(path);
}

const std::filesystem::path& PlayerPrefs::file() {
    // Goes through Loaded so that the default path is filled in, which means that asking for the
    // path can read the file.
    return Loaded().file;
}

}  // namespace engine
