// The full-strength evaluation; see full_eval.h.
#include "engine/full_eval.h"

#include <algorithm>

#include "engine/movegen.h"

namespace {

constexpr int kPhaseWeight[7] = {0, 0, 0, 2, 4, 2, 0};

struct Phased {
    int mg = 0;
    int eg = 0;
    void add(const PhasedValue& v, int times = 1) {
        mg += v.mg * times;
        eg += v.eg * times;
    }
};

// Empty squares from bit position pos along a line of length n whose
// occupancy is bits, both ways.
inline int emptyRun(unsigned bits, int pos, int n) {
    int count = 0;
    const unsigned high = bits & ~((2u << pos) - 1);
    count += high ? __builtin_ctz(high) - pos - 1 : n - 1 - pos;
    const unsigned low = bits & ((1u << pos) - 1);
    count += low ? pos - (31 - __builtin_clz(low)) - 1 : pos;
    return count;
}

// Pieces strictly between two positions of a line.
inline int piecesBetween(unsigned bits, int a, int b) {
    if (a > b) std::swap(a, b);
    return __builtin_popcount(bits & ((1u << b) - 1) & ~((2u << a) - 1));
}

int knightMoves(const XQAI& e, int q, int side) {
    int count = 0;
    for (int d = moveChain[3][side][q][q]; d != 255; d = moveChain[3][side][q][d]) {
        const int c = e.board[d];
        if (e.board[knightLeg(q, d)] == 0 && (c == 0 || (c & 1) != side)) ++count;
    }
    return count;
}

// Safety of side's king against the other side's pieces, added to side.
void kingSafety(const XQAI& e, int side, const FullWeights& w, Phased& out) {
    const int king = e.location[2 + side];
    const int enemy = side ^ 1;
    const int kr = squareRow[king], kc = squareCol[king];
    int attackers = 0;
    for (int code = 12 + enemy; code <= 23; code += 2)
        if (e.location[code] != kNoSquare) ++attackers;
    for (int code = 24 + enemy; code <= 33; code += 2) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        const int row = squareRow[q];
        const bool crossed = side == 0 ? row <= 4 : row >= 5;
        if (!crossed) continue;
        ++attackers;
        if (std::abs(row - kr) <= 2 && std::abs(squareCol[q] - 4) <= 2)
            out.add(w.attackerNearKing, -1);
    }
    int defenders = 0;
    for (int code = 4 + side; code <= 11; code += 2)
        if (e.location[code] != kNoSquare) ++defenders;
    out.add(w.missingDefender, -(4 - defenders) * attackers);

    for (int code = 16 + enemy; code <= 18 + enemy; code += 2) {
        const int q = e.location[code];
        if (q != kNoSquare && squareCol[q] == kc) out.add(w.rookOnKingFile, -1);
    }
    for (int code = 20 + enemy; code <= 22 + enemy; code += 2) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        int between = -1;
        if (squareCol[q] == kc) between = piecesBetween(e.colBits[kc], squareRow[q], kr);
        else if (squareRow[q] == kr) between = piecesBetween(e.rowBits[kr], squareCol[q], kc);
        if (between == 0) out.add(w.hollowCannon, -1);
        else if (between == 2) out.add(w.cannonScreen, -1);
    }
    for (int code = 12 + enemy; code <= 14 + enemy; code += 2) {
        const int q = e.location[code];
        if (q != kNoSquare && std::abs(squareRow[q] - kr) <= 2 && std::abs(squareCol[q] - 4) <= 2)
            out.add(w.attackerNearKing, -1);
    }
}

}  // namespace

EvalParts fullEvalParts(const XQAI& e, const FullWeights& w) {
    Phased side[2];
    int phase = 0;
    for (int code = 2; code <= 33; ++code) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        const int s = code & 1;
        const int t = pieceType(code);
        const int seen = s == 0 ? q : 89 - q;
        Phased& p = side[s];
        p.mg += w.piece[t].mg + w.placeMg[t][seen];
        p.eg += w.piece[t].eg + w.placeEg[t][seen];
        phase += kPhaseWeight[t];
        if (t == 4 || t == 5) {
            const int run = emptyRun(e.rowBits[squareRow[q]], squareCol[q], 9) +
                            emptyRun(e.colBits[squareCol[q]], squareRow[q], 10);
            p.add(t == 4 ? w.rookMobility : w.cannonMobility, run);
        } else if (t == 3) {
            p.add(w.knightMobility, knightMoves(e, q, s));
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (e.location[4 + s] != kNoSquare && e.location[6 + s] != kNoSquare)
            side[s].add(w.advisorPair);
        if (e.location[8 + s] != kNoSquare && e.location[10 + s] != kNoSquare)
            side[s].add(w.elephantPair);
        if (e.location[2 + s] != kNoSquare) kingSafety(e, s, w, side[s]);
    }
    return {side[0].mg - side[1].mg, side[0].eg - side[1].eg, std::min(phase, kFullPhaseMax)};
}

int fullEvaluate(const XQAI& e, const FullWeights& w) {
    const EvalParts parts = fullEvalParts(e, w);
    int v = (parts.mg * parts.phase + parts.eg * (kFullPhaseMax - parts.phase)) / kFullPhaseMax;
    v = std::clamp(v, -kFullEvalBound, kFullEvalBound);
    return ((e.ply & 1) ? -v : v) + w.tempo;
}

int fullPieceValue(int type) { return kFullWeights.piece[type].mg; }
