// Move tables and move generation of the engine.  Moves come out of the
// generators sorted into six buckets: king captures, three further capture
// categories by victim and attacker, and quiet moves last.  Generated moves
// follow their piece's pattern and land on an empty or enemy square; moves of
// kings, advisors, elephants and knights (codes up to 15) must still pass
// canMove, and no generated move is tested for leaving the mover's king
// attacked.
#pragma once

#include "engine/xqai.h"

// One bucket holds more moves than any position can produce of one category
// (at most 122 quiet moves for 16 pieces); the generators still never write
// past it.
constexpr int kBucketCapacity = 128;
constexpr int kBucketCount = 6;
constexpr int kQuietBucket = 5;
constexpr int kMaxMoves = kBucketCapacity * kBucketCount;

struct MoveBuckets {
    MoveCode moves[kBucketCount][kBucketCapacity];
    int count[kBucketCount];
};

// moveChain[t][s][f][f] is the first pattern destination of a piece of type t
// and side s on f, moveChain[t][s][f][d] the destination after d; 255 ends it.
extern unsigned char moveChain[7][2][90][90];
// All pattern destinations from a square, by type and side.
extern SquareSet reachSet[7][2][90];
// Squares strictly between two squares of one row or column; empty for equal
// squares; every bit set when they share no line.
extern SquareSet betweenSet[90][90];
// Bucket of a capture by [attacker type][victim type]; 6 = cannot happen.
extern const int captureBucket[7][7];
// Pieces of red in generation order (add the side for black): rooks, cannons,
// knights, pawns, king, elephants, advisors.  The first twelve are the pieces
// that can capture a king.
extern const int generationOrder[16];

// The squares from which a pawn of a side takes a piece on a square, ended
// by 255.
extern unsigned char pawnSources[2][90][4];

void buildMoveTables();  // once per process; later calls do nothing

inline bool hasSingleSquare(const SquareSet& s) {
    if (s.w[0] == 0) {
        if (s.w[1] == 0) return s.w[2] != 0 && (s.w[2] & (s.w[2] - 1)) == 0;
        return s.w[2] == 0 && (s.w[1] & (s.w[1] - 1)) == 0;
    }
    if (s.w[1] != 0) return false;
    return s.w[2] == 0 && (s.w[0] & (s.w[0] - 1)) == 0;
}

// 1 when the piece on from may go to to given the blockers (occupied must be
// current).  Does not test the movement pattern itself.
inline int canMove(const XQAI& e, int from, int to);

// All pattern moves / captures of the side to move into out; the number
// listed.  A rook or cannon capture of the king returns at once.  Rooks and
// cannons find their first pieces through the engine's row and column bits,
// so the occupancy must be current (rebuildOccupied after the base class's
// copy or stepping operations).
int generateMoves(const XQAI& e, MoveBuckets& out);
int generateCaptures(const XQAI& e, MoveBuckets& out);
// The same lists without the moves canMove refuses, for the search, which
// would skip them.  The counts of the buckets differ, the order does not.
int generateOpenMoves(const XQAI& e, MoveBuckets& out);
int generateOpenCaptures(const XQAI& e, MoveBuckets& out);

// The square next to a knight on from, toward to, that blocks its move.
inline int knightLeg(int from, int to) {
    if (to > from) return to > from + 11 ? from + 9 : (to < from + 9 ? from - 1 : from + 1);
    return from > to + 11 ? from - 9 : (from <= to + 9 ? from + 1 : from - 1);
}

// No piece strictly between two squares of one line (false off a line).
inline bool clearBetween(const XQAI& e, int from, int to) {
    const SquareSet& b = betweenSet[from][to];
    const SquareSet& occ = e.occupied;
    return ((b.w[0] & occ.w[0]) | (b.w[1] & occ.w[1]) | (b.w[2] & occ.w[2])) == 0;
}

inline int canMove(const XQAI& e, int from, int to) {
    if (from == to) return 0;
    const int m = e.board[from];
    const int c = e.board[to];
    if (c != 0 && (c & 1) == (m & 1)) return 0;
    const SquareSet& occ = e.occupied;
    auto clear = [&](const SquareSet& s) {
        return ((s.w[0] & occ.w[0]) | (s.w[1] & occ.w[1]) | (s.w[2] & occ.w[2])) == 0;
    };
    switch (pieceType(m)) {
        case 0:
            if (c == 2 || c == 3) return clear(betweenSet[from][to]);
            return (m & 1) ? to > 44 : to <= 44;
        case 1:
        case 6:
            return 1;
        case 2:
            return e.board[(from + to) / 2] == 0;
        case 3:
            return e.board[knightLeg(from, to)] == 0;
        case 4:
            return clear(betweenSet[from][to]);
        default: {
            const SquareSet& b = betweenSet[from][to];
            if (c == 0) return clear(b);
            const SquareSet s{{b.w[0] & occ.w[0], b.w[1] & occ.w[1], b.w[2] & occ.w[2]}};
            return hasSingleSquare(s);
        }
    }
}
