// The window program's command line and the folder it works in:
//
//   zorvak [--dir DIR | --user-dir] [FILE]
//   zorvak --version | --help
//
// Every file the program keeps (games, temp.icc, the learning base,
// client.sav) is relative to its working directory.  --dir DIR makes DIR
// that directory (made when missing); --user-dir, which the desktop entry
// uses, makes it the user's own folder, $XDG_DATA_HOME/zorvak or
// ~/.local/share/zorvak.  FILE is a game to open, named from where the
// program was started.  No toolkit here: the entry (main.cpp) parses the
// line before it opens the display.
#pragma once

#include <string>

struct StartOptions {
    enum class Action { Run, ShowVersion, ShowHelp, Refuse };
    Action action = Action::Run;
    std::string work_dir;   // "" keeps the directory the program started in
    std::string game_file;  // absolute path of the game to open, or ""
    std::string error;      // what is wrong with the line, for Refuse
};

// Where the user's own folder is: the values of XDG_DATA_HOME and HOME
// (null when unset).  A relative XDG_DATA_HOME counts as unset.
std::string user_data_folder(const char* xdg_data_home, const char* home);

// Reads the arguments (argv[1] on).  start_dir is the working directory at
// start, against which a relative FILE is resolved.
StartOptions parse_start_options(int argc, const char* const* argv, const std::string& start_dir,
                                 const char* xdg_data_home, const char* home);

// Makes work_dir with its missing parents and enters it; true when done,
// otherwise false with the reason in error and the working directory as
// it was.
bool enter_work_dir(const std::string& work_dir, std::string& error);

// The text of --help.
const char* start_usage();

// Parses the process's own line and environment, prints the version, the
// help or the refusal, and enters the folder asked for.  Answers -1 when
// the program is to go on, else the exit status (0 after --version or
// --help, 2 for a line it cannot use or a folder it cannot enter).
int apply_start_options(int argc, char** argv, StartOptions& options);
