// show_message: printf-style output into the main window's message pane, the
// program's channel for user-visible progress text.  Callable from any
// thread: it takes the toolkit's (recursive) global lock itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The characters (bytes of Big5) of one message the pane takes.
constexpr std::size_t kMessageLimit = 127;

// Formats like printf into a 128-byte buffer (longer output is cut to 127
// characters), converts it from Big5 for display and inserts it into the
// pane (in place of a selection, else at its end).  Its last line is also the
// status line's last word of the game.  Returns 1.  Before the main window
// exists the text goes nowhere.
int show_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text longer than one message, as messages that each fit: broken at a
// line end or else at the last blank that leaves the piece within limit
// (the blank becomes a line end); a word longer than a whole message is
// broken at the limit, never inside a Big5 character.  Every piece but the
// last ends with a line end; a text that fits is one piece as it stands.
std::vector<std::string> message_pieces(const std::string& text, std::size_t limit = kMessageLimit);

// The message pane's whole text is replaced by "" (the coordination clears
// the pane before each search).  Takes the lock like show_message.
void clear_messages();
