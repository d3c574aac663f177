/*
 * Gathers the system, app and locale facts that describe this device, and creates and keeps a
 * random id for the installation. Collect asks the system first and fills gaps with fixed
 * defaults. InstallationId reads the id file in the given folder, checks its form and, if it is
 * missing or damaged, writes a new one from RandomId.
 */
#include "platform/analytics/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/FolderHandle.h"

namespace analytics {

namespace {

std::string Trim(std::string s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Text of nothing but whitespace ends here; substr would throw on npos.
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool LooksLikeId(const std::string& s) {
    if (s.size() != 36)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // The dashes split the 36 characters into groups of 8, 4, 4, 4 and 12. Upper-case digits
        // are refused, as RandomId writes lower case.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

std::string DeviceInfo::RandomId() {
    std::random_device rd;
    std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd());
    uint64_t a = rng(), b = rng();
    // The masks fix the version and variant bits and leave the rest random: the third group starts
    // with 4, the fourth with 8, 9, a or b.
    a = (a & 0xffffffffffff0fffull) | 0x0000000000004000ull;  // version 4
    b = (b & 0x3fffffffffffffffull) | 0x8000000000000000ull;  // variant 1
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 15; i >= 0; --i)
        s.push_back(kHex[(a >> (4 * i)) & 15]);
    for (int i = 15; i >= 0; --i)
        s.push_back(kHex[(b >> (4 * i)) & 15]);
    return s.substr(0, 8) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4) + "-" + s.substr(16, 4) + "-" + s.substr(20);
}

std::string DeviceInfo::NormalizeLocale(const std::string& value) {
    std::string v = value;
    // Cutting comes before the comparison, so "de_DE.UTF-8" gives "de_DE", and "C.UTF-8" becomes
    // "C" and then "en_US".
    if (size_t cut = v.find_first_of(".@"); cut != std::string::npos)
        v.resize(cut);
    if (v.empty() || v == "C" || v == "POSIX")
        return "en_US";
    return v;
}

DeviceInfo DeviceInfo::Collect() {
    DeviceInfo info;
    utsname u{};
    if (::uname(&u) == 0) {
        info.osName = u.sysname;
        info.osVersion = u.release;
        info.deviceModel = u.machine;
    }
    // The firmware's product name is more telling than the machine architecture from uname, such
    // as x86_64, so it replaces it when readable and not blank.
    if (auto product = engine::Files::ReadText("/sys/devices/virtual/dmi/id/product_name", 256)) {
        std::string p = Trim(*product);
        if (!p.empty())
            info.deviceModel = p;
    }
    if (info.deviceModel.empty())
        info.deviceModel = "Desktop";
    info.appVersion = engine::Application::version();
    std::string loc;
    // The first variable that is set and not empty wins, in the usual POSIX order of precedence.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) {
            loc = v;
            break;
        }
    }
    info.locale = NormalizeLocale(loc);
    // "de_DE" gives "de"; without an underscore, find returns npos and the whole locale is taken.
    info.language = info.locale.substr(0, info.locale.find('_'));
    return info;
}

std::string DeviceInfo::InstallationId(const std::filesystem::path& folder) {
    std::string why;
    const engine::FolderHandle place = engine::FolderHandle::Open(folder, true, why);
    if (!place) {
        engine::Debug::LogWarning("The analytics installation id cannot be kept (" + why + ").");
        return {};
    }
    constexpr std::string_view file = "installation_id";
    if (auto text = engine::Files::ReadText(place, file, 256)) {
        std::string id = Trim(*text);
        if (LooksLikeId(id))
            return id;
        engine::Debug::LogWarning("The analytics installation id was damaged; a new one is made.");
    }
    std::string id = RandomId();
    // An id that could not be stored is not returned, since the next start would make a different
    // one and count as another installation.
    if (!engine::Files::WriteAtomic(place, file, id + "\n"))
        return {};
    return id;
}

}  // namespace analytics
