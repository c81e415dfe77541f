// XQ: one game of Chinese chess -- the position, the moves that led to it and
// the taken-back moves that can be replayed.  It is the shared data model of
// the whole program; the engine (XQAI) derives from it and overrides the first
// three virtual operations so that its incremental state follows every move.
// The object is a fixed-size record: no allocation, every operation O(1)
// except the ply walks.  It has no lock; its owner decides who touches it.
#pragma once

#include <cstdint>

#include "position/pieces.h"

using Square = unsigned char;     // row * 9 + column; 255 = no square
using PieceCode = unsigned char;  // 0 empty, 2..33 the pieces; side = code & 1
using MoveCode = std::uint16_t;   // from * 256 + to; 0 = no move

constexpr Square kNoSquare = 255;

constexpr MoveCode moveCode(int from, int to) { return static_cast<MoveCode>(from * 256 + to); }
constexpr Square moveFrom(MoveCode m) { return static_cast<Square>(m >> 8); }
constexpr Square moveTo(MoveCode m) { return static_cast<Square>(m & 255); }

constexpr int squareOf(int row, int col) { return row * 9 + col; }

struct MoveEntry {
    unsigned char from;
    unsigned char to;
    unsigned char captured;
};

// The move code of a history entry; a pass gives 255 * 256 + 255.
constexpr MoveCode moveCode(const MoveEntry& e) { return moveCode(e.from, e.to); }

class XQ {
public:
    // The longest game the history holds.  A move or pass at this ply is
    // refused.  The array has room beyond it for the engine, whose search
    // makes moves past the game's own end (see kHistoryCapacity).
    static constexpr int kMaxPly = 1000;
    static constexpr int kSearchReserve = 512;
    static constexpr int kHistoryCapacity = kMaxPly + kSearchReserve;

    XQ();
    XQ(const XQ& other);
    XQ& operator=(const XQ& other) { return copyFrom(other); }
    virtual ~XQ() = default;

    // The flags argument of makeMove: with kValidate the move must be one of
    // the side to move that the movement rules allow; without it the caller
    // vouches for the move.  The engine adds flags of its own above bit 0.
    static constexpr int kValidate = 1;

    // Slot 0..3.
    virtual int makeMove(unsigned char from, unsigned char to, int check);
    virtual int makeMoveAt(int fromRow, int fromCol, int toRow, int toCol, int check);
    virtual int passMove();
    virtual int makeMoveText(const char* text);

    XQ& copyFrom(const XQ& other);
    void setInitialPosition();
    int stepBack();
    int stepForward();
    void gotoStart();
    void gotoEnd();
    int gotoPly(int n);

    // Board edits: no rules, no history entry, ply untouched.
    void placePiece(int code, int square);
    void placePieceAt(int code, int row, int col) { placePiece(code, squareOf(row, col)); }
    void removePiece(int code);
    void removePieceOn(int square);
    void removePieceAt(int row, int col) { removePieceOn(squareOf(row, col)); }
    void movePiece(int a, int b);
    void loadLocations(const unsigned char list[32]);  // also empties the history
    void exportLocations(unsigned char list[32], int& side) const;

    // Movement rules only: no check, no turn, no repetition.
    int isLegalMove(int fr, int fc, int tr, int tc) const;
    int countBetween(int r0, int c0, int r1, int c1, int cap) const;

    // Chinese notation of history entry n (-1: the last move made).  The text
    // lives in one static buffer that the next call overwrites.
    const char* moveText(int n);
    int selectPiece(int kind, char d, char m) const;
    int selectPawn(char d) const;

    int sideToMove() const { return ply & 1; }

    int ply = 0;
    int historyLength = 0;
    MoveEntry history[kHistoryCapacity];
    PieceCode board[90];
    unsigned char location[34];
};
