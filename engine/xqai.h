// XQAI: the search engine's view of a game.  It is an XQ that also keeps the
// state a fast search needs -- the set of occupied squares, a running
// evaluation and a position key per absolute ply, the best move found at each
// ply -- and keeps it current through its own make and take-back operations.
// The move tables and generators are in engine/movegen.h, the transposition
// tables in engine/ttable.h, the tree search in engine/search.h; the driver
// (think, the book, the time control) is engine/driver.h, and the state that
// lives beyond one object (settings, search scratch, hooks) engine/state.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/xq.h"

// The kind index (PieceKind) as every engine table uses it, read from a table
// of the 34 codes rather than computed.
using PieceType = int;
struct PieceTypeTable {
    unsigned char of[34];
};
constexpr PieceTypeTable makePieceTypeTable() {
    PieceTypeTable t{};
    for (int code = 0; code < 34; ++code) t.of[code] = static_cast<unsigned char>(pieceKind(code));
    return t;
}
inline constexpr PieceTypeTable kPieceTypeOf = makePieceTypeTable();
constexpr PieceType pieceType(int code) { return kPieceTypeOf.of[code]; }

// Squares as three 32-bit words; square s is bit s % 32 of word s / 32.
struct SquareSet {
    std::uint32_t w[3];

    bool has(int s) const { return (w[s >> 5] >> (s & 31)) & 1u; }
    void add(int s) { w[s >> 5] |= 1u << (s & 31); }
    void remove(int s) { w[s >> 5] &= ~(1u << (s & 31)); }
    bool operator==(const SquareSet& o) const {
        return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2];
    }
};

// Every per-ply array is indexed by the absolute ply of a position.  The
// deepest ply is the end of the history array (game plus search reserve); the
// search refuses to make a move there, so kPlyCapacity entries always suffice.
constexpr int kPlyCapacity = XQ::kHistoryCapacity + 1;

// Score scale (one fifth of the evaluation table figures).
constexpr int kInfinity = 20000;   // window bounds; in the tables "no bound"
constexpr int kMateScore = 10000;  // a missing king at ply p: kMateScore - p
constexpr int kKingTaken = 9999;   // a king the mover can capture at ply p: kKingTaken - p
constexpr int kDecisive = 7999;    // beyond this a score is a won or lost game
constexpr int kMateBound = 8000;   // past it a stored bound holds at any depth and
                                   // a failed aspiration window is not widened
constexpr int kPuzzleWin = 8000;   // black to move, not in check, in puzzle mode

class XQAI : public XQ {
public:
    XQAI();
    XQAI(const XQAI&) = delete;
    XQAI& operator=(const XQAI&) = delete;

    // Flags of makeMove: kValidate (XQ's) tests the move with the rules
    // (piece of the side to move, movement rules), kUpdateKey updates plyKey
    // of the new ply.  Moves from outside the search use kGameMove,
    // generated moves inside it kUpdateKey.
    static constexpr int kUpdateKey = 2;
    static constexpr int kGameMove = kValidate | kUpdateKey;

    // The validated make applies the rules tests but not the game-length
    // limit of XQ: the search may go beyond ply 1000 up to the end of the
    // history array.  A caller that puts the move on a game must itself
    // respect XQ::kMaxPly.
    int makeMove(unsigned char from, unsigned char to, int flags) override;
    // Always validates and updates the key, whatever check says.
    int makeMoveAt(int fromRow, int fromCol, int toRow, int toCol, int check) override;
    int passMove() override;

    // Quiescence-only capture: no key update, no tests.  Always 1.
    int makeCapture(int from, int to);
    // Take back / replay the last / next recorded move, keeping occupied.
    int unmakeMove();
    // unmakeMove of a move made by makeCapture.
    void unmakeCapture();
    int remakeMove();

    // occupied (and the row and column bits) from the board; the base class's
    // copy and stepping operations do not maintain it, so the driver calls
    // this before every search.
    void rebuildOccupied();

    // Key halves of the current position with the side to move folded in
    // (complemented when red is to move), as the transposition tables use them.
    std::uint64_t sideKey() const {
        const std::uint64_t k = plyKey[ply];
        return (ply & 1) ? k : ~k;
    }

    SquareSet occupied{};
    // The same squares by row (bit = column) and by column (bit = row), so
    // that rook and cannon rays find their first pieces without a walk.
    std::uint16_t rowBits[10] = {};
    std::uint16_t colBits[9] = {};
    // The squares of each side's pieces.
    SquareSet sideSquares[2] = {};
    int elapsedSeconds = 0;
    // Evaluation of the position at each ply from red's point of view,
    // relative to the position at ply 0.
    int plyScore[kPlyCapacity] = {};
    MoveCode plyBestMove[kPlyCapacity] = {};
    std::uint64_t plyKey[kPlyCapacity] = {};  // low half = bits 0..31
    int nullMovePly = 0;
    // Read by other threads for display and to judge background thinking.
    std::atomic<int> rootDepth{0};
    // 0 while a search runs; other threads store 1 to stop it.
    std::atomic<int> stopFlag{1};

    // The verdict of the validated make: a piece of the side to move on from
    // whose move obeys the rules.
    bool followsRules(int from, int to) const;

private:
    // The general make: validation, or a move from an empty square.
    int makeSlow(unsigned char from, unsigned char to, int flags);
    void occupy(int s);
    void vacate(int s);
};

// ---- the tables, built once per process ----

// Value of piece code p on square q: (pieceValue + placeBonus) / 5, negative
// for black pieces.  Codes 0 and 1 stay 0.
extern int squareValue[34][90];
// Piece values of the evaluation tables (not divided by 5), by PieceType.
extern const int pieceValue[7];
// Placement bonus by PieceType, indexed by square seen from red's side.
extern const std::int16_t (&placeBonus)[7][90];
// Random key numbers [PieceType][side][Square]: the C library's unseeded
// rand() sequence, drawn from a DefaultRandom of the engine's own.
extern std::uint64_t zobrist[7][2][90];

void buildSquareValues();  // once per process; later calls do nothing
void buildZobrist();       // once per process; later calls do nothing

// Value of the current position for the side to move, without the tempo bonus
// of the quiescence search.  A missing king gives ±(kMateScore - ply).
inline int staticValue(const XQAI& e);

// ---- the hot operations, inline for the search ----

// Row and column of each square.
extern const unsigned char squareRow[90];
extern const unsigned char squareCol[90];

inline void XQAI::occupy(int s) {
    occupied.add(s);
    rowBits[squareRow[s]] |= static_cast<std::uint16_t>(1u << squareCol[s]);
    colBits[squareCol[s]] |= static_cast<std::uint16_t>(1u << squareRow[s]);
}

inline void XQAI::vacate(int s) {
    occupied.remove(s);
    rowBits[squareRow[s]] &= static_cast<std::uint16_t>(~(1u << squareCol[s]));
    colBits[squareCol[s]] &= static_cast<std::uint16_t>(~(1u << squareRow[s]));
}

inline int XQAI::makeMove(unsigned char from, unsigned char to, int flags) {
    if ((flags & kValidate) || board[from] == 0) return makeSlow(from, to, flags);
    // Every make writes history[ply]; past the array's end nothing is made.
    if (ply >= kHistoryCapacity) return 0;
    const int m = board[from];
    const int c = board[to];
    history[ply] = MoveEntry{from, to, static_cast<unsigned char>(c)};
    board[to] = static_cast<PieceCode>(m);
    board[from] = 0;
    location[m] = to;
    historyLength = ++ply;
    // A piece moves; an empty destination adds no value or key term.
    int score = plyScore[ply - 1] - squareValue[m][from] + squareValue[m][to];
    std::uint64_t key =
        plyKey[ply - 1] ^ zobrist[pieceType(m)][m & 1][from] ^ zobrist[pieceType(m)][m & 1][to];
    if (c) {
        location[c] = kNoSquare;
        score -= squareValue[c][to];
        key ^= zobrist[pieceType(c)][c & 1][to];
        sideSquares[c & 1].remove(to);
    } else {
        occupy(to);
    }
    vacate(from);
    sideSquares[m & 1].remove(from);
    sideSquares[m & 1].add(to);
    plyScore[ply] = score;
    if (flags & kUpdateKey) plyKey[ply] = key;
    return 1;
}

inline int XQAI::makeCapture(int from, int to) {
    const int m = board[from];
    const int c = board[to];
    history[ply] = MoveEntry{static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                             static_cast<unsigned char>(c)};
    board[to] = static_cast<PieceCode>(m);
    board[from] = 0;
    location[m] = static_cast<unsigned char>(to);
    location[c] = kNoSquare;
    historyLength = ++ply;
    vacate(from);
    sideSquares[m & 1].remove(from);
    sideSquares[m & 1].add(to);
    sideSquares[c & 1].remove(to);
    plyScore[ply] =
        plyScore[ply - 1] + squareValue[m][to] - squareValue[m][from] - squareValue[c][to];
    return 1;
}

inline int XQAI::unmakeMove() {
    if (ply == 0) return 0;
    const MoveEntry e = history[--ply];
    if (e.to == kNoSquare) return 1;
    occupy(e.from);
    const int m = board[e.to];
    board[e.from] = static_cast<PieceCode>(m);
    location[m] = e.from;
    board[e.to] = e.captured;
    sideSquares[m & 1].remove(e.to);
    sideSquares[m & 1].add(e.from);
    if (e.captured) {
        location[e.captured] = e.to;
        sideSquares[e.captured & 1].add(e.to);
    } else {
        vacate(e.to);
    }
    return 1;
}

inline void XQAI::unmakeCapture() {
    const MoveEntry e = history[--ply];
    const int m = board[e.to];
    board[e.from] = static_cast<PieceCode>(m);
    location[m] = e.from;
    board[e.to] = e.captured;
    location[e.captured] = e.to;
    occupy(e.from);
    sideSquares[m & 1].remove(e.to);
    sideSquares[m & 1].add(e.from);
    sideSquares[e.captured & 1].add(e.to);
}

inline int staticValue(const XQAI& e) {
    int v;
    if (e.location[2] == kNoSquare) {
        v = e.ply - kMateScore;
    } else if (e.location[3] == kNoSquare) {
        v = kMateScore - e.ply;
    } else {
        v = e.plyScore[e.ply];
    }
    return (e.ply & 1) ? -v : v;
}
