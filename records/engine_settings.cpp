// Reading and writing "engine.sav"; see engine_settings.h.
#include "records/engine_settings.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "engine/full_search.h"
#include "engine/search_styles.h"
#include "records/safe_file.h"

namespace engine_settings {

namespace {

// Far more than the file ever holds; a bigger file is not this file.
constexpr long kMaxFileBytes = 4096;

constexpr const char kBlackStyleKey[] = "black-style";
constexpr const char kBlackLevelKey[] = "black-level";

bool knownStyle(const std::string& name) {
    const std::vector<std::string> names = searchStyleNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool readLevel(const std::string& text, int& level) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int v = std::stoi(text);
    if (v < kFullLowestLevel || v > kFullTopLevel) return false;
    level = v;
    return true;
}

// What the lines say: red's choice (black's unless said), and black's
// words where the file has them.
struct ReadChoice {
    EngineSettings red;
    std::string blackStyle;  // "" not given
    int blackLevel = 0;      // 0 not given
};

std::string readStyle(const std::string& value, std::string& style) {
    if (!knownStyle(value)) return "no search style is called \"" + value + "\"";
    style = value;
    return "";
}

std::string readLevelWord(const std::string& value, int& level) {
    if (readLevel(value, level)) return "";
    return "the level \"" + value + "\" is not a whole number from " +
           std::to_string(kFullLowestLevel) + " to " + std::to_string(kFullTopLevel);
}

// One line into the choice; "" when it read, otherwise what is wrong with it.
std::string readLine(const std::string& line, ReadChoice& choice) {
    std::istringstream words(line);
    std::string key, value, extra;
    if (!(words >> key)) return "";  // a blank line
    if (!(words >> value)) return "\"" + key + "\" has no value";
    if (words >> extra) return "\"" + key + "\" has more than one value";
    if (key == "style") return readStyle(value, choice.red.style);
    if (key == "level") return readLevelWord(value, choice.red.level);
    if (key == kBlackStyleKey) return readStyle(value, choice.blackStyle);
    if (key == kBlackLevelKey) return readLevelWord(value, choice.blackLevel);
    return "";  // another key: a later program's, left alone
}

}  // namespace

EngineChoice readEngineSettings(const std::string& path, std::FILE* err) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};  // never written yet
    std::string why;
    std::FILE* f = safe_file::openRegularFile(path, kMaxFileBytes, why);
    if (!f) {
        std::fprintf(err, "zorvak: %s: %s; the engine settings are the defaults\n",
                         path.c_str(), why.c_str());
        return {};
    }
    std::string text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        std::fprintf(err, "zorvak: %s could not be read; the engine settings are the defaults\n",
                     path.c_str());
        return {};
    }
    ReadChoice read;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string fault = line.find('\0') != std::string::npos
                                      ? std::string("it holds a zero byte")
                                      : readLine(line, read);
        if (!fault.empty()) {
            std::fprintf(err, "zorvak: %s, line %d: %s; the engine settings are the defaults\n",
                         path.c_str(), number, fault.c_str());
            return {};
        }
    }
    EngineChoice choice = EngineChoice::both(read.red);
    if (!read.blackStyle.empty()) choice.side[1].style = read.blackStyle;
    if (read.blackLevel != 0) choice.side[1].level = read.blackLevel;
    return choice;
}

std::string writeEngineSettings(const EngineChoice& choice, const std::string& path) {
    const EngineSettings& red = choice.side[0];
    const EngineSettings& black = choice.side[1];
    return safe_file::replaceFile(path, [&](std::FILE* f) {
        if (std::fprintf(f, "style %s\nlevel %d\n", red.style.c_str(), red.level) <= 0)
            return false;
        return choice.alike() || std::fprintf(f, "%s %s\n%s %d\n", kBlackStyleKey,
                                              black.style.c_str(), kBlackLevelKey, black.level) > 0;
    });
}

std::string playerName(const EngineSettings& settings) {
    std::string name = "Zorvak " + settings.style;
    if (settings.style != "classic") name += " " + std::to_string(settings.level);
    return name;
}

}  // namespace engine_settings
