// The full-strength evaluation; see full_eval.h.
#include "engine/full_eval.h"

#include <algorithm>
#include <cstdlib>

#include "engine/movegen.h"

namespace {

constexpr int kPhaseWeight[7] = {0, 0, 0, 2, 4, 2, 0};

// The sum the search uses: both parts per side.
struct ValueSum {
    int mg[2] = {0, 0};
    int eg[2] = {0, 0};
    void add(int side, const PhasedValue& v, int times = 1) {
        mg[side] += v.mg * times;
        eg[side] += v.eg * times;
    }
};

// The terms for the tuning tool.
struct FeatureList {
    const PhasedValue* base;
    EvalFeature* out;
    int count = 0;
    void add(int side, const PhasedValue& v, int times = 1) {
        if (times == 0 || count >= kMaxEvalFeatures) return;
        out[count++] = EvalFeature{static_cast<int>(&v - base), side == 0 ? times : -times};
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

bool nearPalace(int q, int kingRow) {
    return std::abs(squareRow[q] - kingRow) <= 2 && std::abs(squareCol[q] - 4) <= 2;
}

// Safety of side's king against the other side's pieces, counted for the
// other side.
template <typename Sum>
void kingSafety(const XQAI& e, int side, const FullWeights& w, Sum& sum) {
    const int king = e.location[2 + side];
    const int enemy = side ^ 1;
    const int kr = squareRow[king], kc = squareCol[king];
    int attackers = 0;
    int atKing = 0;  // pieces by the palace or aimed at the king
    for (int code = 12 + enemy; code <= 23; code += 2) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        ++attackers;
        const int t = pieceType(code);
        if (t == 3 && nearPalace(q, kr)) {
            sum.add(enemy, w.attackerNearKing);
            ++atKing;
        }
        if (t == 4 && (squareCol[q] == kc || nearPalace(q, kr))) {
            if (squareCol[q] == kc) sum.add(enemy, w.rookOnKingFile);
            ++atKing;
        }
        if (t != 5) continue;
        int between = -1;
        if (squareCol[q] == kc) between = piecesBetween(e.colBits[kc], squareRow[q], kr);
        else if (squareRow[q] == kr) between = piecesBetween(e.rowBits[kr], squareCol[q], kc);
        if (between == 0) sum.add(enemy, w.hollowCannon);
        else if (between == 2) sum.add(enemy, w.cannonScreen);
        atKing += between >= 0 && between <= 2;
    }
    for (int code = 24 + enemy; code <= 33; code += 2) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        const bool crossed = side == 0 ? squareRow[q] <= 4 : squareRow[q] >= 5;
        if (!crossed) continue;
        ++attackers;
        if (nearPalace(q, kr)) {
            sum.add(enemy, w.attackerNearKing);
            ++atKing;
        }
    }
    // Attackers together are worth more than each alone.
    sum.add(enemy, w.attackPairs, atKing * (atKing - 1) / 2);
    int defenders = 0;
    for (int code = 4 + side; code <= 11; code += 2)
        if (e.location[code] != kNoSquare) ++defenders;
    sum.add(enemy, w.missingDefender, (4 - defenders) * attackers);
}

template <typename Sum>
int evalTerms(const XQAI& e, const FullWeights& w, Sum& sum) {
    int phase = 0;
    for (int code = 2; code <= 33; ++code) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        const int s = code & 1;
        const int t = pieceType(code);
        sum.add(s, w.piece[t]);
        // Black reads the table with the rows turned round; left and right
        // are alike for both.
        sum.add(s, w.place[t][s == 0 ? q : (9 - squareRow[q]) * 9 + squareCol[q]]);
        phase += kPhaseWeight[t];
        if (t == 4 || t == 5) {
            const int run = emptyRun(e.rowBits[squareRow[q]], squareCol[q], 9) +
                            emptyRun(e.colBits[squareCol[q]], squareRow[q], 10);
            sum.add(s, t == 4 ? w.rookMobility : w.cannonMobility, run);
        } else if (t == 3) {
            sum.add(s, w.knightMobility, knightMoves(e, q, s));
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (e.location[4 + s] != kNoSquare && e.location[6 + s] != kNoSquare)
            sum.add(s, w.advisorPair);
        if (e.location[8 + s] != kNoSquare && e.location[10 + s] != kNoSquare)
            sum.add(s, w.elephantPair);
        if (e.location[2 + s] != kNoSquare) kingSafety(e, s, w, sum);
    }
    sum.add(e.ply & 1, w.tempo);
    return std::min(phase, kFullPhaseMax);
}

}  // namespace

int fullEvaluate(const XQAI& e, const FullWeights& w) {
    ValueSum sum;
    const int phase = evalTerms(e, w, sum);
    const int mg = sum.mg[0] - sum.mg[1], eg = sum.eg[0] - sum.eg[1];
    int v = (mg * phase + eg * (kFullPhaseMax - phase)) / kFullPhaseMax;
    v = std::clamp(v, -kFullEvalBound, kFullEvalBound);
    return (e.ply & 1) ? -v : v;
}

int fullEvalFeatures(const XQAI& e, EvalFeature* out, int& phase) {
    FeatureList list{weightArray(kFullWeights), out};
    phase = evalTerms(e, kFullWeights, list);
    return list.count;
}
