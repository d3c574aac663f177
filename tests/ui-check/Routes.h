#pragma once
// The screenshot routes under scripts/screenshots/routes: each a script the app runs from an empty data folder,
// with headers ("# args: ...", "# marker: N", "# korean") that say how.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace routes {

namespace fs = std::filesystem;

inline const fs::path kRoutes = fs::path(QCM_TEST_DATA_DIR) / ".." / ".." / "scripts" / "screenshots" / "routes";

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The value of a route's "# key: value" header ("yes" for a bare "# key"), empty when it has none.
inline std::string Header(const std::string& script, const std::string& key) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# " + key, 0) == 0)
            return line.size() > key.size() + 2 ? line.substr(key.size() + 4) : "yes";
    return "";
}

// The routes' files, in the order their names sort.
inline std::vector<fs::path> Files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kRoutes))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace routes
