// Move tables, the blocking test and the two generators.
#include "engine/movegen.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

unsigned char moveChain[7][2][90][90];
SquareSet reachSet[7][2][90];
SquareSet betweenSet[90][90];
unsigned char pawnSources[2][90][4];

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
// reachSet as squares 0..63 and 64..89, for the capture generator.
struct Reach {
    std::uint64_t low;
    std::uint64_t high;
};
Reach captureReach[7][2][90];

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

// The generators run at nearly every node; left to itself the compiler keeps
// the slider rays of the four instances out of line.
#define ZORVAK_INLINE __attribute__((always_inline)) inline

// canMove for a pattern move of a piece of type t that lands on an empty or
// enemy square.
ZORVAK_INLINE bool open(const XQAI& e, int t, int from, int to) {
    switch (t) {
        case 0: {
            // A king takes the other king along a clear file; otherwise it
            // stays in its own half.
            const int c = e.board[to];
            if (c == 2 || c == 3) return clearBetween(e, from, to);
            return (e.board[from] & 1) ? to > 44 : to <= 44;
        }
        case 2:
            return e.board[(from + to) / 2] == 0;
        case 3:
            return e.board[knightLeg(from, to)] == 0;
        default:
            return true;
    }
}

ZORVAK_INLINE int push(MoveBuckets& out, int bucket, int from, int to) {
    int& n = out.count[bucket];
    if (n >= kBucketCapacity) return 0;
    out.moves[bucket][n++] = moveCode(from, to);
    return 1;
}

// One ray of a rook or cannon: the row or column bits give its first pieces;
// the quiet squares are the ones before the first piece, nearest first.
// True when it took the king (generation ends there).
template <bool Quiet, bool Cannon, int Dir>
ZORVAK_INLINE bool sliderRay(const XQAI& e, MoveBuckets& out, int& total, int sq, int side) {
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
ZORVAK_INLINE bool sliderRays(const XQAI& e, MoveBuckets& out, int& total, int sq, int side) {
    return sliderRay<Quiet, Cannon, 0>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 1>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 2>(e, out, total, sq, side) ||
           sliderRay<Quiet, Cannon, 3>(e, out, total, sq, side);
}

// The captures of the piece with the given code, of kind T: the enemy
// squares of its pattern, in chain order (red chains run up the squares,
// black chains down).  Open leaves out what canMove refuses.
template <bool Open, int T>
ZORVAK_INLINE void chainCaptures(const XQAI& e, MoveBuckets& out, int& total, int side, int code,
                                 std::uint64_t enemyLow, std::uint32_t enemyHigh) {
    const int sq = e.location[code];
    if (sq == kNoSquare) return;
    const Reach& reach = captureReach[T][side][sq];
    std::uint64_t low = reach.low & enemyLow;
    std::uint32_t high = static_cast<std::uint32_t>(reach.high) & enemyHigh;
    if ((low | high) == 0) return;
    auto add = [&](int q) __attribute__((always_inline)) {
        const int bucket = captureBucket[T][pieceType(e.board[q])];
        if (bucket == 6 || (Open && !open(e, T, sq, q))) return;
        total += push(out, bucket, sq, q);
    };
    if (side == 0) {
        for (; low; low &= low - 1) add(__builtin_ctzll(low));
        for (; high; high &= high - 1) add(64 + __builtin_ctz(high));
    } else {
        for (; high; high &= ~(1u << (31 - __builtin_clz(high)))) add(95 - __builtin_clz(high));
        for (; low; low &= ~(std::uint64_t{1} << (63 - __builtin_clzll(low))))
            add(63 - __builtin_clzll(low));
    }
}

// All moves of the piece with the given code, of kind T, along its chain.
template <bool Open, int T>
ZORVAK_INLINE void chainMoves(const XQAI& e, MoveBuckets& out, int& total, int side, int code) {
    const int sq = e.location[code];
    if (sq == kNoSquare) return;
    for (const unsigned char* d = chainList[T][side][sq]; *d != 255; ++d) {
        const int q = *d;
        const int target = e.board[q];
        if (Open && !open(e, T, sq, q)) continue;
        if (target == 0) {
            total += push(out, kQuietBucket, sq, q);
        } else if ((target & 1) != side) {
            const int bucket = captureBucket[T][pieceType(target)];
            if (bucket != 6) total += push(out, bucket, sq, q);
        }
    }
}

// Shared body of the generators; Quiet says whether quiet moves are listed,
// Open whether the moves canMove refuses are left out.
template <bool Quiet, bool Open>
int generate(const XQAI& e, MoveBuckets& out) {
    for (int b = 0; b < kBucketCount; ++b) out.count[b] = 0;
    int total = 0;
    const int side = e.ply & 1;

    // Rooks and cannons, rays toward column 0, column 8, row 9, row 0.
    for (int k = 0; k < 4; ++k) {
        const int code = generationOrder[k] + side;
        const int sq = e.location[code];
        if (sq == kNoSquare) continue;
        const bool king = k < 2 ? sliderRays<Quiet, false>(e, out, total, sq, side)
                                : sliderRays<Quiet, true>(e, out, total, sq, side);
        if (king) return total;
    }

    // Every other piece, in generation order (knights, pawns, king,
    // elephants, advisors), walks its precomputed chain; for captures only
    // its enemy squares are looked at.
    const SquareSet& enemy = e.sideSquares[side ^ 1];
    const std::uint64_t low = (std::uint64_t{enemy.w[1]} << 32) | enemy.w[0];
    const std::uint32_t high = enemy.w[2];
    auto piece = [&](auto kind, int red) __attribute__((always_inline)) {
        constexpr int t = decltype(kind)::value;
        if (Quiet) {
            chainMoves<Open, t>(e, out, total, side, red + side);
        } else {
            chainCaptures<Open, t>(e, out, total, side, red + side, low, high);
        }
    };
    using Knight = std::integral_constant<int, 3>;
    using Pawn = std::integral_constant<int, 6>;
    using Elephant = std::integral_constant<int, 2>;
    using Advisor = std::integral_constant<int, 1>;
    piece(Knight{}, 12);
    piece(Knight{}, 14);
    for (int red = 24; red <= 32; red += 2) piece(Pawn{}, red);
    piece(std::integral_constant<int, 0>{}, 2);
    piece(Elephant{}, 8);
    piece(Elephant{}, 10);
    piece(Advisor{}, 4);
    piece(Advisor{}, 6);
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
                const SquareSet& r = reachSet[t][side][f];
                captureReach[t][side][f] = {(std::uint64_t{r.w[1]} << 32) | r.w[0], r.w[2]};
                int n = 0;
                const unsigned char* chain = moveChain[t][side][f];
                for (int q = chain[f]; q != 255 && n < 9; q = chain[q])
                    chainList[t][side][f][n++] = static_cast<unsigned char>(q);
                chainList[t][side][f][n] = 255;
            }
    for (int q = 0; q < 90; ++q) {
        int p[2] = {0, 0};
        for (int f = 0; f < 90; ++f)
            for (int side = 0; side < 2; ++side)
                if (reachSet[6][side][f].has(q))
                    pawnSources[side][q][p[side]++] = static_cast<unsigned char>(f);
        pawnSources[0][q][p[0]] = pawnSources[1][q][p[1]] = 255;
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

int generateMoves(const XQAI& e, MoveBuckets& out) { return generate<true, false>(e, out); }

int generateCaptures(const XQAI& e, MoveBuckets& out) { return generate<false, false>(e, out); }

int generateOpenMoves(const XQAI& e, MoveBuckets& out) { return generate<true, true>(e, out); }

int generateOpenCaptures(const XQAI& e, MoveBuckets& out) { return generate<false, true>(e, out); }
