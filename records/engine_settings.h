// The window's engine choice, kept between runs in "engine.sav" beside
// "client.sav" in the working directory: for each side, which search style
// plays it (a name of searchStyleNames()) and the strength level of the full
// search.  The file is a few "key value" lines:
//
//     style full
//     level 12
//     black-style classic
//     black-level 20
//
// "style" and "level" are red's, and black's too unless "black-style" or
// "black-level" say otherwise; so a file of the first two lines alone (as
// long as both sides always played alike) gives both sides the same choice,
// and a writer puts the black lines only where black's choice differs.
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

// One side's choice.
struct EngineSettings {
    std::string style = "classic";
    int level = 20;

    bool operator==(const EngineSettings& o) const { return style == o.style && level == o.level; }
    bool operator!=(const EngineSettings& o) const { return !(*this == o); }
};

// Both sides' choices, by side (0 red, 1 black).
struct EngineChoice {
    EngineSettings side[2];

    // The same settings for both sides.
    static EngineChoice both(const EngineSettings& s) { return EngineChoice{{s, s}}; }
    bool alike() const { return side[0] == side[1]; }
    bool operator==(const EngineChoice& o) const {
        return side[0] == o.side[0] && side[1] == o.side[1];
    }
    bool operator!=(const EngineChoice& o) const { return !(*this == o); }
};

// How a game's record names a player the engine plays under settings:
// "Zorvak full 12", or "Zorvak classic" (the classic search has no level).
std::string playerName(const EngineSettings& settings);

// The choice of path; the defaults when it is missing or damaged (the
// latter said on err, with the path and the line).
EngineChoice readEngineSettings(const std::string& path = kEngineSettingsFile,
                                std::FILE* err = stderr);

// Replaces path with the choice, whole or not at all; "" when written,
// otherwise why not.
std::string writeEngineSettings(const EngineChoice& choice,
                                const std::string& path = kEngineSettingsFile);

}  // namespace engine_settings
