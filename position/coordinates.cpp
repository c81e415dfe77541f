// Square and move coordinates as text.
#include "position/coordinates.h"

#include <cctype>

namespace {

bool onBoard(Square s) { return s < 90; }

char columnLetter(Square s, bool upper) { return static_cast<char>((upper ? 'A' : 'a') + s % 9); }

char rowDigit(Square s) { return static_cast<char>('0' + s / 9); }

}  // namespace

bool parseSquare(const char* text, LetterCase letters, Square& square) {
    const char letter = text[0];
    if (letter == '\0') return false;
    const char row = text[1];
    int col;
    if (letter >= 'a' && letter <= 'i' && letters != LetterCase::kUpper)
        col = letter - 'a';
    else if (letter >= 'A' && letter <= 'I' && letters != LetterCase::kLower)
        col = letter - 'A';
    else
        return false;
    if (row < '0' || row > '9') return false;
    square = static_cast<Square>(squareOf(row - '0', col));
    return true;
}

std::string coordinateText(Square from, Square to) {
    if (!onBoard(from) || !onBoard(to)) return "(pass)";
    return {columnLetter(from, true), rowDigit(from), '-', columnLetter(to, true), rowDigit(to)};
}

CoordinateParse parseCoordinateMove(const char* text, Square& from, Square& to) {
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < 5; ++i)
        if (u[i] == '\0') return CoordinateParse::kNotCoordinates;
    if (text[2] != '-' || !std::isalpha(u[0]) || !std::isalpha(u[3]) || !std::isdigit(u[1]) ||
        !std::isdigit(u[4]))
        return CoordinateParse::kNotCoordinates;
    Square a, b;
    if (!parseSquare(text, LetterCase::kEither, a) ||
        !parseSquare(text + 3, LetterCase::kEither, b))
        return CoordinateParse::kOffBoard;
    from = a;
    to = b;
    return CoordinateParse::kMove;
}

std::string iccsText(MoveCode m) {
    const Square from = moveFrom(m), to = moveTo(m);
    if (m == 0 || !onBoard(from) || !onBoard(to)) return "0000";
    return {columnLetter(from, false), rowDigit(from), columnLetter(to, false), rowDigit(to)};
}

MoveCode parseIccs(const std::string& text) {
    Square from, to;
    if (text.size() != 4 || !parseSquare(text.c_str(), LetterCase::kLower, from) ||
        !parseSquare(text.c_str() + 2, LetterCase::kLower, to))
        return 0;
    return moveCode(from, to);
}
