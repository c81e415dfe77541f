// Pieces of the user's input quoted in messages (a bad move, a tag line, a
// pasted text): cut to a readable length so that a huge input makes a
// message of one line, in the window's alerts as on standard error.
#pragma once

#include <cstddef>
#include <string>

// The longest quoted piece, in bytes, before the "…" that ends a cut one.
constexpr std::size_t kMaxQuoted = 40;

// text itself when it is at most max bytes long; otherwise its first bytes
// up to max, never ending inside a UTF-8 character, followed by "…".
std::string cutForMessage(const std::string& text, std::size_t max = kMaxQuoted);
