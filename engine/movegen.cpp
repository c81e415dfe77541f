// Move tables, the blocking test and the two generators.
#include "engine/movegen.h"

#include <algorithm>
#include <cstdlib>

unsigned char moveChain[7][2][90][90];
SquareSet reachSet[7][2][90];
SquareSet betweenSet[90][90];

const int captureBucket[7][7] = {
    {0, 6, 6, 2, 1, 2, 2},  // king
    {6, 6, 6, 2, 1, 2, 3},  // advisor
    {6, 6, 6, 2, 1, 2, 3},  // elephant
    {0, 3, 3, 2, 1, 2, 4},  // knight
    {0, 3, 3, 3, 2, 3, 4},  // rook
    {0, 3, 3, 2, 1, 2, 4},  // cannon
    {0, 3, 3, 1, 1, 1, 3},  // pawn
};

const int generationOrder[16] = {16, 18, 20, 22, 12, 14, 24, 26, 28, 30, 32, 2, 8, 10, 4, 6};

namespace {

// Each chain of moveChain laid out as a list ended by 255, in chain order,
// so that the generators read it without following links.  No pattern other
// than the sliders' has more than 8 destinations.
unsigned char chainList[7][2][90][10];

bool inRedPalace(int row, int col) { return row <= 2 && col >= 3 && col <= 5; }

// The movement pattern of a red piece of type t from (a, b) to (c, d).
bool isPatternMove(int t, int a, int b, int c, int d) {
    const int dr = c - a, dc = d - b;
    if (dr == 0 && dc == 0) return false;
    const int adr = std::abs(dr), adc = std::abs(dc);
    switch (t) {
        case 0:
            if (c >= 7) return d == b;
            return adr + adc == 1 && inRedPalace(c, d);
        case 1:
            return adr == 1 && adc == 1 && inRedPalace(a, b) && inRedPalace(c, d);
        case 2:
            return adr == 2 && adc == 2 && a <= 4 && c <= 4;
        case 3:
            return adr + adc == 3 && dr != 0 && dc != 0;
        case 4:
        case 5:
            return dr == 0 || dc == 0;
        default:
            return adr + adc == 1 && dr >= 0 && (dr != 0 || a > 4);
    }
}

inline int push(MoveBuckets& out, int bucket, int from, int to) {
    int& n = out.count[bucket];
    if (n >= kBucketCapacity) return 0;
    out.moves[bucket][n++] = moveCode(from, to);
    return 1;
}

// One ray of a rook or cannon: the row or column bits give its first pieces;
// the quiet squares are the ones before the first piece, nearest first.
// True when it took the king (generation ends there).
template <bool Quiet, bool Cannon, int Dir>
inline bool sliderRay(const XQAI& e, MoveBuckets& out, int& total, int sq, int side) {
    constexpr bool alongRow = Dir < 2;
    constexpr bool down = Dir == 0 || Dir == 3;  // toward lower rows or columns
    constexpr int step = alongRow ? (down ? -1 : 1) : (down ? -9 : 9);
    const int row = squareRow[sq], col = squareCol[sq];
    const int pos = alongRow ? col : row;
    const unsigned line = alongRow ? e.rowBits[row] : e.colBits[col];
    unsigned bits = down ? line & ((1u << pos) - 1) : line & ~((2u << pos) - 1);
    const int first = bits == 0 ? -1 : down ? 31 - __builtin_clz(bits) : __builtin_ctz(bits);
    if (Quiet) {
        const int end = first >= 0 ? first : (down ? -1 : (alongRow ? 9 : 10));
        const int count = down ? pos - end - 1 : end - pos - 1;
        for (int i = 0, q = sq + step; i < count; ++i, q += step)
            total += push(out, kQuietBucket, sq, q);
    }
    if (first < 0) return false;
    int hit = first;
    if (Cannon) {
        bits &= ~(1u << first);
        if (bits == 0) return false;
        hit = down ? 31 - __builtin_clz(bits) : __builtin_ctz(bits);
    }
    const int q = alongRow ? row * 9 + hit : hit * 9 + col;
    const int target = e.board[q];
    if ((target & 1) == side) return false;
    const int bucket = captureBucket[Cannon ? 5 : 4][pieceType(target)];
    total += push(out, bucket, sq, q);
    return bucket == 0;
}

template <bool Quiet, bool Cannon>
inline bool sliderRays(const XQAI& e, MoveBuckets& out, int& total, int sq, int side) {
    return sliderRay<Quiet, Cannon, 0>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 1>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 2>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 3>(e, out, total, sq, side);
}

// Shared body of both generators; Quiet says whether quiet moves are listed.
template <bool Quiet>
int generate(const XQAI& e, MoveBuckets& out) {
    for (int b = 0; b < kBucketCount; ++b) out.count[b] = 0;
    int total = 0;
    const int side = e.ply & 1;
    const PieceCode* board = e.board;

    // Rooks and cannons, rays toward column 0, column 8, row 9, row 0.
    for (int k = 0; k < 4; ++k) {
        const int code = generationOrder[k] + side;
        const int sq = e.location[code];
        if (sq == kNoSquare) continue;
        const bool king = k < 2 ? sliderRays<Quiet, false>(e, out, total, sq, side)
                                : sliderRays<Quiet, true>(e, out, total, sq, side);
        if (king) return total;
    }

    // Every other piece walks its precomputed chain.
    for (int k = 4; k < 16; ++k) {
        const int code = generationOrder[k] + side;
        const int sq = e.location[code];
        if (sq == kNoSquare) continue;
        const int t = pieceType(code);
        if (!Quiet) {
            // Nothing of the enemy within the pattern: no walk.
            const SquareSet& reach = reachSet[t][side][sq];
            const SquareSet& enemy = e.sideSquares[side ^ 1];
            if (((reach.w[0] & enemy.w[0]) | (reach.w[1] & enemy.w[1]) |
                 (reach.w[2] & enemy.w[2])) == 0)
                continue;
        }
        const int* bucketRow = captureBucket[t];
        for (const unsigned char* d = chainList[t][side][sq]; *d != 255; ++d) {
            const int q = *d;
            const int target = board[q];
            if (target == 0) {
                if (Quiet) {
                    total += push(out, kQuietBucket, sq, q);
                }
            } else if ((target & 1) != side) {
                const int bucket = bucketRow[pieceType(target)];
                if (bucket != 6) {
                    total += push(out, bucket, sq, q);
                }
            }
        }
    }
    return total;
}

}  // namespace

void buildMoveTables() {
    static bool built = false;
    if (built) return;
    built = true;
    for (int t = 0; t < 7; ++t) {
        for (int f = 0; f < 90; ++f) {
            unsigned char* red = moveChain[t][0][f];
            unsigned char* black = moveChain[t][1][89 - f];
            int previous = f;
            for (int q = 0; q < 90; ++q) {
                if (!isPatternMove(t, f / 9, f % 9, q / 9, q % 9)) continue;
                red[previous] = static_cast<unsigned char>(q);
                reachSet[t][0][f].add(q);
                black[89 - previous] = static_cast<unsigned char>(89 - q);
                reachSet[t][1][89 - f].add(89 - q);
                previous = q;
            }
            red[previous] = 255;
            black[89 - previous] = 255;
        }
    }
    for (int t = 0; t < 7; ++t)
        for (int side = 0; side < 2; ++side)
            for (int f = 0; f < 90; ++f) {
                int n = 0;
                const unsigned char* chain = moveChain[t][side][f];
                for (int q = chain[f]; q != 255 && n < 9; q = chain[q])
                    chainList[t][side][f][n++] = static_cast<unsigned char>(q);
                chainList[t][side][f][n] = 255;
            }
    for (int a = 0; a < 90; ++a) {
        for (int b = 0; b < 90; ++b) {
            SquareSet s{};
            const int ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
            if (a == b) {
            } else if (ra == rb) {
                for (int c = std::min(ca, cb) + 1; c < std::max(ca, cb); ++c) s.add(ra * 9 + c);
            } else if (ca == cb) {
                for (int r = std::min(ra, rb) + 1; r < std::max(ra, rb); ++r) s.add(r * 9 + ca);
            } else {
                s.w[0] = s.w[1] = s.w[2] = 0xffffffffu;
            }
            betweenSet[a][b] = s;
        }
    }
}

int generateMoves(const XQAI& e, MoveBuckets& out) { return generate<true>(e, out); }

int generateCaptures(const XQAI& e, MoveBuckets& out) { return generate<false>(e, out); }
