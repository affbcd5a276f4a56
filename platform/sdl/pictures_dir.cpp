/*
 * Picks the screenshot folder by scanning the user-dirs.dirs text line by line, with HOME/Pictures
 * as the fallback. PicturesDir gathers the environment and the file's text, and PicturesDirFrom
 * decides from those two strings alone, touching neither environment nor disk. A file that cannot
 * be opened yields empty text and so ends in the same fallback as one without the entry.
 */
#include "platform/sdl/pictures_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

std::string PicturesDirFrom(const std::string& home, const std::string& userDirsText) {
    std::istringstream lines(userDirsText);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    std::string found;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            value.replace(0, 5, home);
        }
        // Only absolute paths are valid there; a folder equal to home means "no such folder".
        if (!value.empty() && value.front() == '/') {
            // A later valid line replaces an earlier one; a relative value leaves the earlier one
            // standing.
            found = value;
        }
    }
    // Slashes go before the comparison with home: "$HOME/" becomes "/home/u/", then "/home/u", and
    // counts as no folder.
    while (found.size() > 1 && found.back() == '/') {
        found.pop_back();
    }
    if (!found.empty() && found != home) {
        return found;
    }
    return home + "/Pictures";
}

std::string PicturesDir() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configDir = config && *config ? config : homeDir + "/.config";
    std::ifstream file(configDir + "/user-dirs.dirs");
    std::stringstream text;
    text << file.rdbuf();
    return PicturesDirFrom(homeDir, text.str());
}
