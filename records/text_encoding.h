// Conversions between the Big5 texts the program keeps (move texts, record
// headers and comments) and the UTF-8 of exchanged files and of parents that
// speak UTF-8.  Chinese move texts also come in simplified characters and
// with full-width digits; moveTextToBig5 folds them into the one Big5 form
// XQ::makeMoveText reads.
#pragma once

#include <string>

// Big5 of a UTF-8 text.  A character Big5 has no code for becomes '?'; lost,
// when given, counts them.
std::string big5FromUtf8(const std::string& utf8, int* lost = nullptr);
// UTF-8 of a Big5 text; bytes that are no Big5 come out as '?'.
std::string utf8FromBig5(const std::string& big5);

// True when text is well-formed UTF-8 holding at least one character beyond
// ASCII (so a Big5 text, whose trail bytes break UTF-8, is not taken for it).
bool isUtf8Text(const std::string& text);

// The same text with the simplified and variant characters of move notation
// replaced by the traditional ones Big5 holds, and full-width digits by
// ASCII digits.  Other characters are kept.
std::string traditionalMoveCharacters(const std::string& utf8);

// A Chinese move text (Big5, or UTF-8 in traditional or simplified
// characters) in the form makeMoveText reads: four two-byte items, black's
// digits each with its padding blank in front ("\xb0\xa8 8\xb6i 7" for
// 馬8進7).  Blanks between the items are dropped; what follows the four
// items (a line end) is kept.  A text that is no such move is returned as
// it was.
std::string moveTextToBig5(const std::string& text);
