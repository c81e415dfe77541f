// The window's questions (a game not saved, a file to be replaced): a small
// modal dialog under the pointer, whose first button is both the
// default (Enter) and the answer to Escape, so that a hasty key never
// throws work away.  Used by XQControl's ask_user.
#pragma once

#include <string>

class Fl_Window;

// Asks question (UTF-8) under title with up to three buttons (UTF-8, "&"
// marks a button's key), b0 rightmost; answers the number of the button
// chosen, 0 for Enter, Escape or the close box.  over, the main window, is
// kept for placing it there once the desktop gives the focus to new
// windows.
int ask_question(const std::string& title, const std::string& question, const char* b0,
                 const char* b1, const char* b2, Fl_Window* over);
