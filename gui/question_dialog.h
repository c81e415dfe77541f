// The window's dialog boxes: its questions (a game not saved, a file to be
// replaced) and its alerts and notes (a file that could not be read, the
// keys, About).  Each is a small modal box with an icon at its left, centred
// on the main window and given the keyboard at once, so that keys reach it
// with or without a window manager; a question's first button is both the
// default (Enter) and the answer to Escape, so that a hasty key never
// throws work away.  Used by XQControl.
#pragma once

#include <string>

class Fl_Window;

// Asks question (UTF-8) under title with up to three buttons (UTF-8, "&"
// marks a button's key), b0 rightmost; answers the number of the button
// chosen, 0 for Enter, Escape or the close box.  The box stands centred on
// over (the main window), or on the screen without one.
int ask_question(const std::string& title, const std::string& question, const char* b0,
                 const char* b1, const char* b2, Fl_Window* over);

// An alert ("!") or a note ("i") with an OK button, centred like a
// question; texts in UTF-8.
enum class NoteKind { kAlert, kInformation };
void tell_user(NoteKind kind, const std::string& title, const std::string& text, Fl_Window* over);
