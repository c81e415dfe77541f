// The root search, the full-width search and the quiescence search, with the
// check and king-capture tests they rely on.
#include "engine/search.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFutilityMargin = 420;
constexpr int kThinFutilityMargin = 192;  // the opponent's first rook and last pawn are gone

inline int futilityMargin(const XQAI& e) {
    const int o = (e.ply & 1) ^ 1;
    return (e.location[16 + o] == kNoSquare && e.location[32 + o] == kNoSquare)
               ? kThinFutilityMargin
               : kFutilityMargin;
}

inline bool stopRequested(const XQAI& e) { return e.stopFlag.load(std::memory_order_relaxed) != 0; }

// Every few thousand nodes the search looks at its limits (time, nodes, a
// stop from outside), which may set the stop; without limits it never does.
inline void watchLimits(XQAI& e) {
    if (engineState.searchNodeCount >= engineState.nextLimitCheck) engineState.limitCheck(e);
}

// A search at a ply where history[ply] cannot be written any more treats the
// node as a leaf.
inline bool atPlyLimit(const XQAI& e) { return e.ply >= XQ::kHistoryCapacity; }

// The make of a generated move inside the full-width search.
inline void makeQuiet(XQAI& e, int from, int to) {
    e.XQAI::makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                     XQAI::kUpdateKey);
}

// The value quiesce would see, tempo included, after the piece on from goes to
// to: the running score updated as the make would update it, or the missing
// king's score.
inline int valueAfter(const XQAI& e, int from, int to) {
    const int m = e.board[from];
    const int c = e.board[to];
    const int n = e.ply + 1;
    int v;
    if (e.location[2] == kNoSquare || c == 2) {
        v = n - kMateScore;
    } else if (e.location[3] == kNoSquare || c == 3) {
        v = kMateScore - n;
    } else {
        v = e.plyScore[e.ply] - squareValue[m][from] + squareValue[m][to] - squareValue[c][to];
    }
    return ((n & 1) ? -v : v) + 5;
}

// True when quiesce at ply n with value S returns S before looking at a move:
// a decisive value, the end of the history, or a stand-pat cutoff.
inline bool standsPat(int S, int n, int alpha, int beta) {
    if (std::abs(S) > kDecisive || n >= XQ::kHistoryCapacity) return true;
    beta = std::min(beta, kKingTaken - n);
    return S > alpha && S >= beta;
}

// Most quiescence children return their static value at once.  That value is
// known before the move is made, so such a child is counted as searched
// without making the move, calling quiesce and taking the move back.
template <bool Capture>
inline int quiesceChild(XQAI& e, int from, int to, int qdepth, int alpha, int beta) {
    const int S = valueAfter(e, from, to);
    if (standsPat(S, e.ply + 1, alpha, beta)) {
        ++engineState.searchNodeCount;
        return S;
    }
    if (Capture) {
        e.makeCapture(from, to);
        const int v = quiesce(e, qdepth, alpha, beta);
        e.unmakeCapture();
        return v;
    }
    makeQuiet(e, from, to);
    const int v = quiesce(e, qdepth, alpha, beta);
    e.unmakeMove();
    return v;
}

// The child of a full-width node after from -> to: a quiescence node at the
// frontier (nd = 0), else a full-width node of depth nd.
inline int searchChild(XQAI& e, int from, int to, int nd, int alpha, int beta) {
    if (nd == 0) return quiesceChild<false>(e, from, to, 0, alpha, beta);
    makeQuiet(e, from, to);
    const int v = searchNode(e, nd, alpha, beta);
    e.unmakeMove();
    return v;
}

}  // namespace

namespace {

// Pieces of a kind and side: the two codes of a pair differ in bit 1 only.
inline bool isPair(int code, int first) { return (code & ~2) == first; }

// Whether a rook or cannon of the attacker takes the king on K along the line
// whose occupancy is bits (K at position pos of it): a rook as the first
// piece from K, a cannon as the second.  at maps a position to its square.
template <typename At>
inline bool lineAttack(const XQAI& e, unsigned bits, int pos, int attacker, At at) {
    const int rook = 16 + attacker, cannon = 20 + attacker;
    unsigned low = bits & ((1u << pos) - 1);
    if (low) {
        const int a = 31 - __builtin_clz(low);
        if (isPair(e.board[at(a)], rook)) return true;
        low &= ~(1u << a);
        if (low && isPair(e.board[at(31 - __builtin_clz(low))], cannon)) return true;
    }
    unsigned high = bits & ~((2u << pos) - 1);
    if (high) {
        const int a = __builtin_ctz(high);
        if (isPair(e.board[at(a)], rook)) return true;
        high &= high - 1;
        if (high && isPair(e.board[at(__builtin_ctz(high))], cannon)) return true;
    }
    return false;
}

// Whether the attacker's knights, rooks, cannons or pawns can take the king
// on K: rooks and cannons found from K outward along its lines, pawns on the
// squares a pawn takes it from, the two knights by their patterns and legs.
// The same verdicts as canMove from each piece.
inline bool kingAttacked(const XQAI& e, int K, int attacker) {
    const int row = squareRow[K], col = squareCol[K];
    // The lines are looked along only when a rook or cannon stands on them.
    bool onRow = false, onCol = false;
    for (int code = 16 + attacker; code <= 23; code += 2) {
        const int sq = e.location[code];
        onRow |= sq != kNoSquare && squareRow[sq] == row;
        onCol |= sq != kNoSquare && squareCol[sq] == col;
    }
    if (onRow && lineAttack(e, e.rowBits[row], col, attacker, [row](int c) { return row * 9 + c; }))
        return true;
    if (onCol && lineAttack(e, e.colBits[col], row, attacker, [col](int r) { return r * 9 + col; }))
        return true;
    for (int code = 12 + attacker; code <= 15; code += 2) {
        const int sq = e.location[code];
        if (sq != kNoSquare && reachSet[3][attacker][sq].has(K) && e.board[knightLeg(sq, K)] == 0)
            return true;
    }
    for (const unsigned char* p = pawnSources[attacker][K]; *p != 255; ++p) {
        const int code = e.board[*p];
        if (code >= 24 && (code & 1) == attacker) return true;
    }
    return false;
}

}  // namespace

bool canCaptureKing(const XQAI& e) {
    const int side = e.ply & 1;
    const int king = e.location[2 + (side ^ 1)];
    if (king == kNoSquare) return false;
    if (kingAttacked(e, king, side)) return true;
    const int own = e.location[2 + side];
    // The kings face each other (canMove of a king onto the other king).
    return own != kNoSquare && reachSet[0][side][own].has(king) && clearBetween(e, own, king);
}

int isInCheck(XQAI& e, int n) {
    if (n > 0 && engineState.checkMemo[e.ply - n] != 0) return engineState.checkMemo[e.ply - n] == 1;
    for (int i = 0; i < n; ++i) e.unmakeMove();
    const int side = e.ply & 1;
    const int king = e.location[2 + side];
    // The enemy king, advisors and elephants cannot give check in a way the
    // search needs to know.
    const bool check = king != kNoSquare && kingAttacked(e, king, side ^ 1);
    for (int i = 0; i < n; ++i) e.remakeMove();
    engineState.checkMemo[e.ply - n] = check ? 1 : -1;
    return check;
}

void promoteRootMove(int i) {
    while (i > 0) {
        const RootMove& a = engineState.rootMoves[i];
        const RootMove& b = engineState.rootMoves[i - 1];
        const bool before = a.raisedScore > b.lastScore ||
                            (a.raisedScore == b.lastScore && a.lastScore > a.raisedScore);
        if (!before) break;
        std::swap(engineState.rootMoves[i], engineState.rootMoves[i - 1]);
        --i;
    }
}

int startRootSearch(XQAI& e, int depth, int alpha, int beta) {
    std::fill(engineState.checkMemo, engineState.checkMemo + kPlyCapacity, 0);
    engineState.sidePieceCount[0] = engineState.sidePieceCount[1] = 0;
    for (int code = 2; code <= 33; ++code)
        if (e.location[code] != kNoSquare) ++engineState.sidePieceCount[code & 1];
    e.rootDepth.store(depth, std::memory_order_relaxed);
    engineState.rootWindow = beta - alpha;
    engineState.rootSide = e.ply & 1;
    return searchRoot(e, depth, alpha, beta);
}

int searchRoot(XQAI& e, int depth, int alpha, int beta) {
    int best = -kInfinity;
    MoveCode bestMove = 0;
    const int rootPly = e.ply;
    if (atPlyLimit(e)) return alpha;
    // promoteRootMove only reorders entries 0..i, so entry i still holds the
    // i-th move of the order this search started with.
    for (int i = 0; i < engineState.rootMoveCount; ++i) {
        const MoveCode m = engineState.rootMoves[i].move;
        e.XQAI::makeMove(moveFrom(m), moveTo(m), XQAI::kUpdateKey);
        int v;
        if (depth > 5 && i > 0 && beta - alpha > 2) {
            const int t = searchNode(e, depth - 1, -alpha - 1, -alpha);
            v = -t;
            if (alpha < v && v < beta) v = std::max(v, -searchNode(e, depth - 1, -beta, t));
        } else if (depth <= 1) {
            // A search of one ply looks at the replies' captures only.
            v = -quiesce(e, 0, -beta, -alpha);
        } else {
            v = -searchNode(e, depth - 1, -beta, -alpha);
        }
        e.unmakeMove();
        if (stopRequested(e)) {
            if (bestMove) e.plyBestMove[rootPly] = bestMove;
            return best;
        }
        engineState.rootMoves[i].lastScore = v;
        engineState.rootMoves[i].raisedScore = v > alpha ? v : -kInfinity;
        promoteRootMove(i);
        if (v > best) {
            best = v;
            bestMove = m;
        }
        if (v >= alpha) alpha = v;
        if (alpha >= beta) {
            e.plyBestMove[rootPly] = bestMove;
            return v;
        }
    }
    if (bestMove) e.plyBestMove[rootPly] = bestMove;
    return alpha;
}

int searchNode(XQAI& e, int d, int alpha, int beta) {
    ++engineState.searchNodeCount;
    watchLimits(e);
    const int p = e.ply;
    const int s = p & 1;
    // The table entries are read after the king and check tests; start
    // loading them now.
    const int tableSlot = tableIndex(e.sideKey());
    __builtin_prefetch(&mainTable[tableSlot]);
    __builtin_prefetch(&spillTable[tableSlot]);
    const int S = staticValue(e);
    if (std::abs(S) > kDecisive || stopRequested(e)) return S;
    if (atPlyLimit(e)) return S;
    beta = std::min(beta, kKingTaken - p);
    if (canCaptureKing(e)) return kKingTaken - p;
    const bool inCheck = isInCheck(e, 0);
    const int nd = inCheck ? d : d - 1;
    if (!inCheck && engineState.puzzleMode && s == 1) return kPuzzleWin;

    // Repetition of the position four plies back, judged by who kept checking.
    if (p >= e.nullMovePly + 4 && e.plyKey[p] == e.plyKey[p - 4]) {
        if (inCheck && isInCheck(e, 2)) return (isInCheck(e, 1) && isInCheck(e, 3)) ? 0 : 10005 - p;
        if (isInCheck(e, 1) && isInCheck(e, 3)) return p - 10006;
        return s == engineState.rootSide ? -6000 : 6000;
    }

    const int alpha0 = alpha;
    MoveCode hashMove = 0;
    StorePlace place;
    if ((d > 1 || beta - alpha == engineState.rootWindow) && e.nullMovePly == 0) {
        int value;
        if (transpositionStep(e, alpha, beta, d, hashMove, place, value)) return value;
    }

    if (!inCheck && engineState.sidePieceCount[s] > 5 && e.nullMovePly == 0 && d > 4 &&
        beta <= kDecisive) {
        e.XQAI::passMove();
        e.nullMovePly = e.ply;
        const int v = -searchNode(e, d - 3, -beta, -beta + 1);
        e.nullMovePly = 0;
        e.unmakeMove();
        if (v >= beta) {
            if (place.main) storeEntry(mainTable[place.index], e, alpha0, beta, d, v, 0);
            return v;
        }
    }

    if (nd == 0) {
        const int margin = futilityMargin(e);
        if (S + margin < alpha) return S + margin;
    }

    if (hashMove == 0 && beta - alpha == engineState.rootWindow && d > 2)
        searchNode(e, std::min(d - 2, 6), alpha, beta);

    int best = -kInfinity;
    MoveCode bestMove = 0;
    bool principalSearched = false;

    // The first move comes from the tables or an earlier search: the rules
    // decide whether it can be made here.
    MoveCode m1 = hashMove ? hashMove : e.plyBestMove[p];
    if (m1 != 0 && e.followsRules(moveFrom(m1), moveTo(m1))) {
        const int v = -searchChild(e, moveFrom(m1), moveTo(m1), nd, -beta, -alpha);
        principalSearched = true;
        if (v > -kInfinity) {
            best = v;
            bestMove = m1;
            if (v > alpha) alpha = v;
            if (v >= beta) {
                e.plyBestMove[p] = m1;
                nodeStore(place, e, alpha0, beta, d, v, m1);
                return v;
            }
        }
    } else {
        m1 = 0;
    }

    MoveBuckets moves;
    generateOpenMoves(e, moves);
    for (int b = 0; b < kBucketCount; ++b) {
        const MoveCode* list = moves.moves[b];
        const int count = moves.count[b];
        for (int j = 0; j < count; ++j) {
            const MoveCode m = list[j];
            if (m == m1) continue;
            const int from = moveFrom(m), to = moveTo(m);
            int v;
            if (d > 1 && principalSearched && beta - alpha > 2) {
                makeQuiet(e, from, to);
                const int t = searchNode(e, nd, -alpha - 1, -alpha);
                v = -t;
                if (alpha < v && v < beta) v = std::max(v, -searchNode(e, nd, -beta, t));
                e.unmakeMove();
            } else {
                v = -searchChild(e, from, to, nd, -beta, -alpha);
            }
            if (v > best) {
                best = v;
                bestMove = m;
            }
            if (v > alpha) {
                principalSearched = true;
                alpha = v;
                if (v >= beta) {
                    e.plyBestMove[p] = m;
                    nodeStore(place, e, alpha0, beta, d, v, m);
                    return v;
                }
            }
        }
    }

    if (best == -kInfinity) return p - kMateScore;
    if (bestMove) e.plyBestMove[p] = bestMove;
    nodeStore(place, e, alpha0, beta, d, best, bestMove);
    return best;
}

int quiesce(XQAI& e, int qdepth, int alpha, int beta) {
    ++engineState.searchNodeCount;
    watchLimits(e);
    const int p = e.ply;
    const int S = staticValue(e) + 5;
    if (std::abs(S) > kDecisive) return S;
    if (atPlyLimit(e)) return S;
    beta = std::min(beta, kKingTaken - p);
    int best = S;
    if (S > alpha) {
        alpha = S;
        if (S >= beta) return S;
    }
    const int margin = futilityMargin(e);
    if (S + margin < alpha) return canCaptureKing(e) ? kKingTaken - p : S + margin;

    MoveBuckets moves;
    if (generateOpenCaptures(e, moves) == 0) return S;
    bool first = true;
    for (int b = 0; b < kQuietBucket; ++b) {
        const MoveCode* list = moves.moves[b];
        const int count = moves.count[b];
        for (int j = 0; j < count; ++j) {
            const int from = moveFrom(list[j]), to = moveTo(list[j]);
            if (S + pieceValue[pieceType(e.board[to])] < alpha) continue;
            int v;
            if (first || beta - alpha <= 2) {
                v = -quiesceChild<true>(e, from, to, qdepth - 1, -beta, -alpha);
            } else {
                const int t = quiesceChild<true>(e, from, to, qdepth - 1, -alpha - 1, -alpha);
                v = -t;
                if (alpha < v && v < beta)
                    v = std::max(v, -quiesceChild<true>(e, from, to, qdepth - 1, -beta, t));
            }
            first = false;
            if (v > best) {
                best = v;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) return best;
                }
            }
        }
    }
    return best;
}
