// The file chooser of the window's File menu: the desktop's own dialog where
// the toolkit has one (the GTK chooser when its library can be loaded), else
// the toolkit's chooser, with filters for the record formats.  The dialog is
// given the keyboard as soon as it is on the screen, so that a name can be
// typed at once, under any window manager or none; the name typed is taken
// as typed.  Used by XQControl's Open and Save and the records commands.
#pragma once

#include <string>

// The filters of the game choosers, in the toolkit's form; the index of the
// one chosen is ChosenFile::filter.
inline constexpr const char kGameFilters[] =
    "Game records\t*.{icc,pgn}\nICC\t*.icc\nPGN\t*.pgn\nAll files\t*";
enum GameFilter { kFilterGameRecords = 0, kFilterIcc, kFilterPgn, kFilterAll };
inline constexpr const char kPgnFilters[] = "PGN\t*.pgn\nAll files\t*";
inline constexpr const char kLearningBaseFilters[] = "Learning base\t*.data\nAll files\t*";

enum class ChooserPurpose { kOpen, kSave };

struct ChosenFile {
    std::string path;  // absolute
    int filter = 0;    // the filter shown when the file was chosen
};

// Asks for a file under a UTF-8 title, starting in the working directory;
// false when cancelled (or the dialog failed, which is said on standard
// error).
bool choose_file(const std::string& title, ChooserPurpose purpose, const char* filters,
                 ChosenFile& chosen);

// The name Save writes to: the chosen name, with the extension of the
// format its filter stands for when the name has none: ".pgn" under the PGN
// filter, ".icc" under any other.
std::string save_name_for(const ChosenFile& chosen);
