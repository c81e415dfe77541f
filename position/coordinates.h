// Coordinate texts of squares and moves.  A square is its column letter
// (a..i from red's left) and its row digit (0 = red's back rank).  Two move
// forms use them: "H2-E2", upper case with a dash, which the window prints
// and the game records store, and "h2e2", the lower-case four-letter form
// of engine protocols, where "0000" stands for no move.
#pragma once

#include <string>

#include "position/xq.h"

enum class LetterCase { kUpper, kLower, kEither };

// The square named by text[0] (column letter) and text[1] (row digit);
// false, with square untouched, when they name none.
bool parseSquare(const char* text, LetterCase letters, Square& square);

// "H2-E2" of a move between two squares; "(pass)" when either is off the
// board, a text no reader takes for a move.
std::string coordinateText(Square from, Square to);
inline std::string coordinateText(const MoveEntry& e) { return coordinateText(e.from, e.to); }

// What parseCoordinateMove found at the start of a text.
enum class CoordinateParse {
    kNotCoordinates,  // the text is of another form
    kOffBoard,        // letter, digit, '-', letter, digit, but a column past i
    kMove,            // from and to set
};
// Reads the "H2-E2" form (letters in either case) from the first five
// characters of text.
CoordinateParse parseCoordinateMove(const char* text, Square& from, Square& to);

// "h2e2" of a move code; "0000" for no move or a square off the board.
std::string iccsText(MoveCode m);
// The move code of a four-letter "h2e2" text; 0 when it is malformed.
MoveCode parseIccs(const std::string& text);
