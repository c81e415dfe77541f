// Engine state, construction, the incremental make/take-back operations and
// the evaluation tables.
#include "engine/xqai.h"

#include <algorithm>

#include "engine/default_random.h"
#include "engine/movegen.h"

int squareValue[34][90];
std::uint64_t zobrist[7][2][90];

const int pieceValue[7] = {50000, 400, 400, 880, 2000, 960, 90};

namespace {

// King and pawn share a table: the king only stands on rows 0..2, a pawn only
// on rows 3..9.
constexpr std::int16_t kKingPawnBonus[90] = {
    0,   0,   0,   10,  50,  10,  0,   0,   0,    //
    0,   0,   0,   -80, -80, -80, 0,   0,   0,    //
    0,   0,   0,   -90, -90, -90, 0,   0,   0,    //
    -20, 0,   -20, 0,   60,  0,   -20, 0,   -20,  //
    30,  0,   40,  0,   70,  0,   40,  0,   30,   //
    100, 180, 220, 350, 400, 350, 220, 180, 100,  //
    200, 270, 300, 400, 420, 400, 350, 270, 200,  //
    200, 300, 450, 550, 550, 550, 450, 300, 200,  //
    200, 300, 500, 650, 700, 650, 500, 300, 200,  //
    0,   0,   0,   20,  40,  20,  0,   0,   0,
};

constexpr std::int16_t kGuardBonus[90] = {
    0,   0, 0, 0, 0,  0, 0, 0, 0,    //
    0,   0, 0, 0, 30, 0, 0, 0, 0,    //
    -20, 0, 0, 0, 30, 0, 0, 0, -20,  //
};

constexpr std::int16_t kKnightBonus[90] = {
    0,   -30, 20,  0,   20,   0,   20,  -30, 0,    //
    -30, 20,  40,  50,  -100, 50,  40,  20,  -30,  //
    50,  40,  60,  70,  40,   70,  60,  40,  50,   //
    40,  60,  100, 70,  100,  70,  100, 60,  40,   //
    20,  100, 130, 140, 150,  140, 130, 100, 20,   //
    20,  120, 110, 150, 160,  150, 110, 120, 20,   //
    50,  200, 120, 190, 120,  190, 120, 200, 50,   //
    40,  100, 110, 150, 110,  150, 110, 100, 40,   //
    20,  80,  150, 90,  60,   90,  150, 80,  20,   //
    20,  20,  20,  80,  20,   80,  20,  20,  20,
};

constexpr std::int16_t kRookBonus[90] = {
    -60, 60,  40,  120, 0,   120, 40,  60,  -60,  //
    50,  80,  60,  120, 0,   120, 60,  80,  50,   //
    -20, 80,  40,  120, 120, 120, 40,  80,  -20,  //
    40,  90,  40,  120, 140, 120, 40,  90,  40,   //
    80,  120, 120, 140, 150, 140, 120, 120, 80,   //
    80,  110, 110, 140, 150, 140, 110, 110, 80,   //
    60,  130, 130, 160, 160, 160, 130, 130, 60,   //
    60,  80,  70,  140, 160, 140, 70,  80,  60,   //
    60,  120, 90,  160, 330, 160, 90,  120, 60,   //
    60,  80,  70,  130, 140, 130, 70,  80,  60,
};

constexpr std::int16_t kCannonBonus[90] = {
    0,   0,  10, 30,  30,  30,  10, 0,  0,    //
    0,   10, 20, 20,  20,  20,  20, 10, 0,    //
    10,  0,  40, 30,  50,  30,  40, 0,  10,   //
    0,   0,  0,  0,   0,   0,   0,  0,  0,    //
    -10, 0,  30, 0,   40,  0,   30, 0,  -10,  //
    0,   0,  0,  0,   40,  0,   0,  0,  0,    //
    0,   30, 30, 20,  40,  20,  30, 30, 0,    //
    10,  10, 0,  -50, -40, -50, 0,  10, 10,   //
    20,  20, 0,  -40, -70, -40, 0,  20, 20,   //
    40,  40, 0,  -50, -60, -50, 0,  40, 40,
};

struct BonusTables {
    std::int16_t t[7][90];
};

constexpr BonusTables makeBonusTables() {
    BonusTables b{};
    const std::int16_t* src[7] = {kKingPawnBonus, kGuardBonus,  kGuardBonus,   kKnightBonus,
                                  kRookBonus,     kCannonBonus, kKingPawnBonus};
    for (int k = 0; k < 7; ++k)
        for (int q = 0; q < 90; ++q) b.t[k][q] = src[k][q];
    return b;
}

constexpr BonusTables kBonus = makeBonusTables();

inline int valueOf(int code, int square) {
    return (code >= 2 && code <= 33) ? squareValue[code][square] : 0;
}

inline std::uint64_t keyOf(int code, int square) {
    return (code >= 2 && code <= 33) ? zobrist[pieceType(code)][code & 1][square] : 0;
}

}  // namespace

const std::int16_t (&placeBonus)[7][90] = kBonus.t;

void buildSquareValues() {
    static bool built = false;
    if (built) return;
    built = true;
    for (int p = 2; p <= 32; p += 2) {
        const int t = pieceType(p);
        for (int q = 0; q < 90; ++q) {
            squareValue[p][q] = (pieceValue[t] + kBonus.t[t][q]) / 5;
            squareValue[p + 1][89 - q] = (-pieceValue[t] - kBonus.t[t][q]) / 5;
        }
    }
}

void buildZobrist() {
    static bool built = false;
    if (built) return;
    built = true;
    DefaultRandom random;
    for (int t = 0; t < kPieceKindCount; ++t)
        for (int s = 0; s < 2; ++s)
            for (int q = 0; q < 90; ++q) zobrist[t][s][q] = random64(random);
}

XQAI::XQAI() {
    buildMoveTables();
    rebuildOccupied();
    plyScore[0] = 0;
    buildSquareValues();
    buildZobrist();
    plyKey[0] = 0;
}

const unsigned char squareRow[90] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9,
};
const unsigned char squareCol[90] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2,
    3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5,
    6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8,
};

void XQAI::rebuildOccupied() {
    occupied = SquareSet{};
    std::fill(rowBits, rowBits + 10, 0);
    std::fill(colBits, colBits + 9, 0);
    sideSquares[0] = sideSquares[1] = SquareSet{};
    for (int s = 0; s < 90; ++s) {
        if (board[s]) {
            occupy(s);
            sideSquares[board[s] & 1].add(s);
        }
    }
}

namespace {

bool inPalace(int side, int square) {
    const int row = squareRow[square], col = squareCol[square];
    return col >= 3 && col <= 5 && (side == 0 ? row <= 2 : row >= 7);
}

}  // namespace

// A piece on a point it can reach in a game moves by the engine's patterns
// and canMove exactly as the rules say.  The patterns differ from the rules
// only for an advisor off its palace, an elephant across the river and a king
// that, or whose opponent, stands outside its palace (as a position editor
// may set them up); those go to the rules.
bool XQAI::followsRules(int from, int to) const {
    if (from > 89 || to > 89) return false;
    const int m = board[from];
    if (m == 0 || (m & 1) != (ply & 1)) return false;
    const int side = m & 1;
    const int t = pieceType(m);
    bool usual = true;
    if (t == 0) {
        const int other = location[3 - side];
        usual = inPalace(side, from) && other != kNoSquare && inPalace(side ^ 1, other);
    } else if (t == 1) {
        usual = inPalace(side, from);
    } else if (t == 2) {
        usual = side == 0 ? from < 45 : from >= 45;
    }
    if (!usual) return isLegalMove(from / 9, from % 9, to / 9, to % 9);
    return reachSet[t][side][from].has(to) && canMove(*this, from, to);
}

int XQAI::makeSlow(unsigned char from, unsigned char to, int flags) {
    if (ply >= kHistoryCapacity) return 0;
    if (flags & kValidate) {
        if (!followsRules(from, to)) return 0;
        return makeMove(from, to, flags & kUpdateKey);
    }
    const int m = board[from];
    const int c = board[to];
    history[ply] = MoveEntry{from, to, static_cast<unsigned char>(c)};
    board[to] = static_cast<PieceCode>(m);
    board[from] = 0;
    historyLength = ++ply;
    if (c) {
        location[c] = kNoSquare;
        sideSquares[c & 1].remove(to);
    }
    if (m) {
        location[m] = to;
        if (!c) occupy(to);
        sideSquares[m & 1].remove(from);
        sideSquares[m & 1].add(to);
    }
    vacate(from);
    const int n = ply;
    plyScore[n] = plyScore[n - 1] - valueOf(m, from) + valueOf(m, to) - valueOf(c, to);
    if (flags & kUpdateKey)
        plyKey[n] = plyKey[n - 1] ^ keyOf(m, from) ^ keyOf(m, to) ^ keyOf(c, to);
    return 1;
}

int XQAI::makeMoveAt(int fromRow, int fromCol, int toRow, int toCol, int) {
    return makeMove(static_cast<unsigned char>(fromRow * 9 + fromCol),
                    static_cast<unsigned char>(toRow * 9 + toCol), kGameMove);
}

int XQAI::passMove() {
    if (ply >= kHistoryCapacity) return 0;
    history[ply] = MoveEntry{kNoSquare, kNoSquare, 0};
    historyLength = ++ply;
    plyScore[ply] = plyScore[ply - 1];
    plyKey[ply] = plyKey[ply - 1];
    return 1;
}

int XQAI::remakeMove() {
    if (ply >= historyLength) return 0;
    const MoveEntry e = history[ply];
    if (e.from == kNoSquare) {
        ++ply;
        return 1;
    }
    if (e.captured) {
        location[e.captured] = kNoSquare;
        sideSquares[e.captured & 1].remove(e.to);
    } else {
        occupy(e.to);
    }
    const int m = board[e.from];
    board[e.to] = static_cast<PieceCode>(m);
    location[m] = e.to;
    board[e.from] = 0;
    vacate(e.from);
    sideSquares[m & 1].remove(e.from);
    sideSquares[m & 1].add(e.to);
    ++ply;
    return 1;
}
