// FEN import and export for XQ.  Upper case is red, rows run from black's back
// rank (row 9) down to red's, and the second field names the side to move.
// XQ has no side-to-move field, so a position with black to move loads as the
// position followed by one pass.
#pragma once

#include <string>

#include "position/xq.h"

// Sets up g from fen (history emptied).  On a malformed text returns false,
// leaves g untouched and, when error is given, says what was wrong.
bool loadFen(XQ& g, const std::string& fen, std::string* error = nullptr);

// The current position of g with its side to move.
std::string toFen(const XQ& g);

inline constexpr const char* kStartFen =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
