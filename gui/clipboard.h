// Reading the X clipboard's text with a bound of our own, for Paste FEN.
// The toolkit's own paste takes in whatever the owner sends, and a text of
// megabytes could end the program inside it; this reader asks the owner
// through a window of its own, learns the size first (or counts the pieces
// of an incremental transfer) and gives up past the bound.  Main thread
// only; it waits at most a few seconds for the owner.
#pragma once

#include <cstddef>
#include <string>

// The largest clipboard text read: a FEN is below 100 bytes.
constexpr std::size_t kMaxClipboardText = 64 * 1024;

// Fills text with the clipboard's text (UTF-8 when the owner offers it);
// false with why set when there is none, the owner does not answer, or
// the text is longer than limit bytes.
bool read_clipboard_text(std::string& text, std::size_t limit, std::string& why);
