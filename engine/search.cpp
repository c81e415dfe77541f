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

// A search at a ply where history[ply] cannot be written any more treats the
// node as a leaf.
inline bool atPlyLimit(const XQAI& e) { return e.ply >= XQ::kHistoryCapacity; }

inline int child(XQAI& e, int nd, int alpha, int beta) {
    return nd == 0 ? quiesce(e, 0, alpha, beta) : searchNode(e, nd, alpha, beta);
}

// A rook or cannon off the king's row and column cannot reach it (canMove
// would refuse it too: the squares between are then all squares).
inline bool onOneLine(int a, int b) {
    return squareRow[a] == squareRow[b] || squareCol[a] == squareCol[b];
}

}  // namespace

bool canCaptureKing(const XQAI& e) {
    const int side = e.ply & 1;
    const int king = e.location[2 + (side ^ 1)];
    if (king == kNoSquare) return false;
    for (int k = 0; k < 12; ++k) {
        const int code = generationOrder[k] + side;
        const int sq = e.location[code];
        if (sq == kNoSquare) continue;
        if (k < 4) {
            if (onOneLine(sq, king) && canMove(e, sq, king)) return true;
        } else if (reachSet[pieceType(code)][side][sq].has(king) && canMove(e, sq, king)) {
            return true;
        }
    }
    return false;
}

int isInCheck(XQAI& e, int n) {
    if (n > 0 && engineState.checkMemo[e.ply - n] != 0)
        return engineState.checkMemo[e.ply - n] == 1;
    for (int i = 0; i < n; ++i) e.unmakeMove();
    const int side = e.ply & 1;
    const int enemy = side ^ 1;
    const int king = e.location[2 + side];
    bool check = false;
    if (king != kNoSquare) {
        // Knights, rooks, cannons and pawns; the enemy king, advisors and
        // elephants cannot give check in a way the search needs to know.
        for (int code = 12 + enemy; code <= 33 && !check; code += 2) {
            const int sq = e.location[code];
            if (sq == kNoSquare) continue;
            if (code >= 16 && code <= 23) {
                check = onOneLine(sq, king) && canMove(e, sq, king);
            } else if (reachSet[pieceType(code)][enemy][sq].has(king)) {
                check = canMove(e, sq, king);
            }
        }
    }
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

    MoveCode m1 = hashMove ? hashMove : e.plyBestMove[p];
    if (m1 != 0 && e.XQAI::makeMove(moveFrom(m1), moveTo(m1), XQAI::kGameMove)) {
        const int v = -child(e, nd, -beta, -alpha);
        e.unmakeMove();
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
    generateMoves(e, moves);
    for (int b = 0; b < kBucketCount; ++b) {
        const MoveCode* list = moves.moves[b];
        const int count = moves.count[b];
        for (int j = 0; j < count; ++j) {
            const MoveCode m = list[j];
            if (m == m1) continue;
            const int from = moveFrom(m), to = moveTo(m);
            if (e.board[from] <= 15 && !canMove(e, from, to)) continue;
            e.XQAI::makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                             XQAI::kUpdateKey);
            int v;
            if (d > 1 && principalSearched && beta - alpha > 2) {
                const int t = child(e, nd, -alpha - 1, -alpha);
                v = -t;
                if (alpha < v && v < beta) v = std::max(v, -child(e, nd, -beta, t));
            } else {
                v = -child(e, nd, -beta, -alpha);
            }
            e.unmakeMove();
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
    if (generateCaptures(e, moves) == 0) return S;
    bool first = true;
    for (int b = 0; b < kQuietBucket; ++b) {
        const MoveCode* list = moves.moves[b];
        const int count = moves.count[b];
        for (int j = 0; j < count; ++j) {
            const int from = moveFrom(list[j]), to = moveTo(list[j]);
            if (S + pieceValue[pieceType(e.board[to])] < alpha) continue;
            if (e.board[from] <= 15 && !canMove(e, from, to)) continue;
            e.makeCapture(from, to);
            int v;
            if (first || beta - alpha <= 2) {
                v = -quiesce(e, qdepth - 1, -beta, -alpha);
            } else {
                const int t = quiesce(e, qdepth - 1, -alpha - 1, -alpha);
                v = -t;
                if (alpha < v && v < beta) v = std::max(v, -quiesce(e, qdepth - 1, -beta, t));
            }
            first = false;
            e.unmakeMove();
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
