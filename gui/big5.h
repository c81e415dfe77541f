// The one display boundary between the program's Big5 texts and the UTF-8
// the toolkit draws.  Everything the window shows that may hold Chinese
// (labels, move list, statistics line, message pane, alerts) passes through
// here; files and standard output keep the Big5 bytes.
#pragma once

#include <string>

// UTF-8 form of a Big5 text.  Bytes that are not valid Big5 come out as '?',
// so a damaged text still shows (and never stops the conversion).
std::string big5_to_utf8(const char* big5);
std::string big5_to_utf8(const char* big5, std::size_t length);
