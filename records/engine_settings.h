// The window's engine choice, kept between runs in "engine.sav" beside
// "client.sav" in the working directory: which search style plays (a name of
// searchStyleNames()) and the strength level of the full search.  The file is
// a few "key value" lines:
//
//     style full
//     level 12
//
// It is read leniently: blanks around words, a CR before the newline and
// keys it does not know are passed over, so a later program's file still
// reads.  A missing file is the defaults, quietly; a damaged one (a line
// without a value, an unknown style, a level out of range, a file too big or
// not a regular file) is said on the error stream and gives the defaults.
#pragma once

#include <cstdio>
#include <string>

namespace engine_settings {

constexpr const char* kEngineSettingsFile = "engine.sav";

struct EngineSettings {
    std::string style = "classic";
    int level = 20;

    bool operator==(const EngineSettings& o) const { return style == o.style && level == o.level; }
    bool operator!=(const EngineSettings& o) const { return !(*this == o); }
};

// The settings of path; the defaults when it is missing or damaged (the
// latter said on err, with the path and the line).
EngineSettings readEngineSettings(const std::string& path = kEngineSettingsFile,
                                  std::FILE* err = stderr);

// Replaces path with settings, whole or not at all; "" when written,
// otherwise why not.
std::string writeEngineSettings(const EngineSettings& settings,
                                const std::string& path = kEngineSettingsFile);

}  // namespace engine_settings
