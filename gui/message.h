// show_message: printf-style output into the main window's message pane, the
// program's channel for user-visible progress text.  Callable from any
// thread: it takes the toolkit's (recursive) global lock itself.
#pragma once

// Formats like printf into a 128-byte buffer (longer output is cut to 127
// characters), converts it from Big5 for display and inserts it into the
// pane (in place of a selection, else at its end).  Its last line is also the
// status line's last word of the game.  Returns 1.  Before the main window
// exists the text goes nowhere.
int show_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message pane's whole text is replaced by "" (the coordination clears
// the pane before each search).  Takes the lock like show_message.
void clear_messages();
