// Piece kinds and the letters that name them.  A piece code (2..33) carries
// its side in bit 0 and its kind in the rest; every table indexed by kind,
// in the rules, the engine and the window, uses the order of PieceKind.
#pragma once

enum PieceKind : int {
    kKing = 0,
    kAdvisor = 1,
    kElephant = 2,
    kKnight = 3,
    kRook = 4,
    kCannon = 5,
    kPawn = 6,
};
constexpr int kPieceKindCount = 7;

// Codes 2..23 come in fours (two pieces a side), the ten pawns follow.
constexpr PieceKind pieceKind(int code) {
    return static_cast<PieceKind>(code < 24 ? code / 4 : kPawn);
}

// The letters of each kind, king first.  Three alphabets are in use and each
// keeps its own letters: FEN (lower case black, upper case red), the letter
// form of move texts ("c2=5"), and the initials drawn on the window's plain
// pieces when the pictures are missing.
inline constexpr char kFenLetters[] = "kabnrcp";
inline constexpr char kMoveTextLetters[] = "kgmnrcp";
inline constexpr char kPlainPieceLetters[] = "KAENRCP";

// Kind of a lower-case letter of kMoveTextLetters; -1 for any other.
int kindOfMoveTextLetter(char letter);
// Kind of a FEN letter in either case, including the aliases 'e' (elephant)
// and 'h' (knight) that other programs write; -1 for any other.
int kindOfFenLetter(char letter);
// FEN letter of a piece code: upper case for red.
char fenLetterOf(int code);
