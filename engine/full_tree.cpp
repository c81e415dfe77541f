// The full-strength search below the root: the nodes, the quiescence search,
// repetitions and move ordering; see full_worker.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/full_eval.h"
#include "engine/full_worker.h"

namespace {

constexpr int kDrawScore = 0;

// Mate scores are kept in the table relative to the node that stores them.
int toTable(int score, int dist) {
    return score >= kMateIn ? score + dist : score <= -kMateIn ? score - dist : score;
}
int fromTable(int score, int dist) {
    return score >= kMateIn ? score - dist : score <= -kMateIn ? score + dist : score;
}

// A table entry that settles the node at distance d within alpha, beta: its
// score (in s) is exact, or a bound on the side of the window it passes.
bool tableCutoff(const TableHit& hit, int d, int alpha, int beta, int& s) {
    s = fromTable(hit.score, d);
    return hit.bound == Bound::Exact || (hit.bound == Bound::Lower && s >= beta) ||
           (hit.bound == Bound::Upper && s <= alpha);
}

// Reductions by depth and move number, computed once.
struct ReductionTable {
    std::uint8_t r[kFullMaxDepth + 1][64];
    ReductionTable() {
        for (int d = 0; d <= kFullMaxDepth; ++d)
            for (int n = 0; n < 64; ++n)
                r[d][n] = static_cast<std::uint8_t>(
                    d < 1 || n < 1 ? 0 : 0.6 + std::log(d) * std::log(n) / 2.2);
    }
};
const ReductionTable kReductions;

int reduction(int depth, int moveNumber) {
    return kReductions.r[std::min(depth, kFullMaxDepth)][std::min(moveNumber, 63)];
}

// Whether any piece of attacker (kings, advisors and elephants included)
// could take on square.
bool defended(const XQAI& e, int square, int attacker) {
    if (squareAttackedBy(e, square, attacker)) return true;
    for (int code = 2 + attacker; code <= 11; code += 2) {
        const int q = e.location[code];
        if (q == kNoSquare) continue;
        const int t = pieceType(code);
        if (reachSet[t][attacker][q].has(square) && canMove(e, q, square)) return true;
    }
    return false;
}

// Moves with their order keys, picked best first.
struct MoveList {
    MoveCode moves[kMaxMoves];
    int keys[kMaxMoves];
    int count = 0;
    int next = 0;

    MoveCode pick() {
        if (next >= count) return 0;
        int best = next;
        for (int i = next + 1; i < count; ++i)
            if (keys[i] > keys[best]) best = i;
        std::swap(moves[best], moves[next]);
        std::swap(keys[best], keys[next]);
        return moves[next++];
    }
    int lastKey() const { return keys[next - 1]; }
};

constexpr int kHashKey = 1 << 30;
constexpr int kGoodCaptureKey = 1 << 28;
constexpr int kKillerKey = 1 << 27;
constexpr int kCounterKey = (1 << 27) - 1;
constexpr int kBadCaptureKey = -(1 << 28);

}  // namespace

bool FullSearch::Worker::load(const XQ& game) {
    pos.copyFrom(game);
    pos.gotoStart();
    pos.rebuildOccupied();
    baseKey = 0;
    for (int s = 0; s < 90; ++s) {
        const int c = pos.board[s];
        if (c) baseKey ^= zobrist[pieceType(c)][c & 1][s];
    }
    for (int i = 0; i < game.ply; ++i) {
        checkAt[pos.ply] = inCheck(pos);
        const MoveEntry& m = game.history[i];
        const int made =
            m.from == kNoSquare ? pos.passMove() : pos.makeMove(m.from, m.to, XQAI::kGameMove);
        if (!made) return false;
    }
    rootPly = pos.ply;
    checkAt[rootPly] = inCheck(pos);
    return true;
}

bool FullSearch::Worker::checkStop() {
    if (owner.stop_.load(std::memory_order_relaxed)) return stopped = true;
    if (index != 0) return false;
    const std::uint64_t n = nodes.load(std::memory_order_relaxed);
    // Called before the node is counted: the budget is never exceeded.
    if (limits.nodes != 0 && owner.nodes() >= limits.nodes) {
        owner.stop();
        return stopped = true;
    }
    if ((n & 1023) != 0) return false;
    if (limits.stopWatch && limits.stopWatch->load(std::memory_order_relaxed)) {
        owner.stop();
        return stopped = true;
    }
    const long long hard = hardMs();
    // Depth 1 always completes (a fraction of a millisecond), so even an
    // empty clock's answer is a searched move with its line.
    if (hard >= 0 && completedDepth >= std::max(1, limits.leastDepth) && elapsedMs() >= hard) {
        owner.stop();
        return stopped = true;
    }
    return false;
}

// 1 and the score for the side to move when the position stood here before
// since the last capture or pass, judged by the checks of the cycle.
int FullSearch::Worker::repetition(int& score) const {
    const int p = pos.ply;
    const std::uint64_t now = pos.plyKey[p];
    for (int k = p - 1; k >= 0 && p - k <= 200; --k) {
        const MoveEntry& m = pos.history[k];
        if (m.captured != 0 || m.to == kNoSquare) return 0;
        if (((p - k) & 1) || p - k < 4 || pos.plyKey[k] != now) continue;
        // The moves of the cycle are those of plies k .. p - 1; the move of
        // ply j gave check when the side to move after it stands in check.
        bool checks[2] = {true, true};
        for (int j = k; j < p; ++j)
            if (!checkAt[j + 1]) checks[j & 1] = false;
        const int side = p & 1;
        if (checks[side] && !checks[side ^ 1]) score = matedIn(dist());
        else if (checks[side ^ 1] && !checks[side]) score = mateIn(dist());
        else score = kDrawScore;
        return 1;
    }
    return 0;
}

// Makes m when it leaves the mover's king safe; false (nothing made) else.
bool FullSearch::Worker::makeLegal(MoveCode m) {
    const int from = moveFrom(m), to = moveTo(m);
    if (pos.ply >= XQ::kHistoryCapacity - 1) return false;
    pos.XQAI::makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                       XQAI::kUpdateKey);
    if (canCaptureKing(pos)) {
        pos.unmakeMove();
        return false;
    }
    return true;
}

// The sign of the exchange a capture starts, roughly: good when it takes at
// least what it risks or the square is not defended.
int FullSearch::Worker::seeSign(MoveCode m) {
    const int from = moveFrom(m), to = moveTo(m);
    const int victim = fullPieceValue(pieceType(pos.board[to]));
    const int attacker = fullPieceValue(pieceType(pos.board[from]));
    if (attacker <= victim || pieceType(pos.board[from]) == 0) return victim - attacker + 1;
    const int enemy = (pos.ply & 1) ^ 1;
    pos.XQAI::makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to), 0);
    const bool risky = defended(pos, to, enemy);
    pos.unmakeMove();
    return risky ? victim - attacker : victim;
}

void FullSearch::Worker::updateQuiet(MoveCode m, int depth, const MoveCode* tried,
                                     int triedCount) {
    const int side = pos.ply & 1;
    const int bonus = std::min(depth * depth * 8, 4000);
    auto adjust = [&](MoveCode move, int delta) {
        std::int16_t& h = history[side][moveFrom(move) * 90 + moveTo(move)];
        h = static_cast<std::int16_t>(h + delta - h * std::abs(delta) / 16384);
    };
    adjust(m, bonus);
    for (int i = 0; i < triedCount; ++i)
        if (tried[i] != m) adjust(tried[i], -bonus);
    const int d = dist();
    if (killers[d][0] != m) {
        killers[d][1] = killers[d][0];
        killers[d][0] = m;
    }
    if (pos.ply > 0) {
        const MoveEntry& prev = pos.history[pos.ply - 1];
        if (prev.to != kNoSquare) counterMove[prev.from * 90 + prev.to] = m;
    }
}

bool FullSearch::Worker::enterNode(int d, std::uint64_t& k, bool& check) {
    pvLength[d] = 0;
    if (checkStop()) return false;
    nodes.fetch_add(1, std::memory_order_relaxed);
    k = key();
    owner.table_.prefetch(k);
    if (d > selDepth) selDepth = d;
    check = sideInCheck();
    checkAt[pos.ply] = check;
    return true;
}

int FullSearch::Worker::quiesce(int alpha, int beta, int qdepth) {
    const int d = dist();
    std::uint64_t k = 0;
    bool check = false;
    if (!enterNode(d, k, check)) return 0;
    if (d >= kFullMaxPly - 1 || pos.ply >= XQ::kHistoryCapacity - 2) return fullEvaluate(pos);

    TableHit hit;
    const bool found = owner.table_.probe(k, hit);
    if (found) {
        int s = 0;
        if (tableCutoff(hit, d, alpha, beta, s)) return s;
    }

    int best = -kInfinity;
    int standPat = 0;
    if (!check) {
        standPat = found ? hit.eval : fullEvaluate(pos);
        if (standPat >= beta) return standPat;
        if (standPat > alpha) alpha = standPat;
        best = standPat;
    } else if (qdepth < -8) {
        return fullEvaluate(pos);
    }

    MoveBuckets buckets;
    if (check) generateOpenMoves(pos, buckets);
    else generateOpenCaptures(pos, buckets);
    MoveList list;
    for (int b = 0; b < kBucketCount; ++b)
        for (int j = 0; j < buckets.count[b]; ++j) {
            const MoveCode m = buckets.moves[b][j];
            const int victim = pos.board[moveTo(m)];
            list.moves[list.count] = m;
            list.keys[list.count++] =
                victim ? fullPieceValue(pieceType(victim)) * 16 -
                             fullPieceValue(pieceType(pos.board[moveFrom(m)])) / 16
                       : history[pos.ply & 1][moveFrom(m) * 90 + moveTo(m)] - kKillerKey;
        }
    int legal = 0;
    MoveCode bestMove = 0;
    const int alpha0 = alpha;
    for (MoveCode m = list.pick(); m != 0; m = list.pick()) {
        const int victim = pos.board[moveTo(m)];
        if (!check) {
            if (standPat + fullPieceValue(pieceType(victim)) + 200 <= alpha) continue;
            if (seeSign(m) < 0) continue;
        }
        if (!makeLegal(m)) continue;
        ++legal;
        const int v = -quiesce(-beta, -alpha, qdepth - 1);
        pos.unmakeMove();
        if (stopped) return 0;
        if (raiseBest(v, m, d, best, alpha, beta, bestMove)) break;
    }
    if (check && legal == 0) return matedIn(d);
    const Bound bound = best >= beta ? Bound::Lower : best > alpha0 ? Bound::Exact : Bound::Upper;
    owner.table_.store(k, bestMove, toTable(best, d), check ? 0 : standPat, 0, bound);
    return best;
}

int FullSearch::Worker::search(int alpha, int beta, int depth, bool cutNode, bool nullAllowed) {
    const bool pvNode = beta - alpha > 1;
    const int d = dist();
    if (depth <= 0) return quiesce(alpha, beta, 0);
    std::uint64_t k = 0;
    bool check = false;
    if (!enterNode(d, k, check)) return 0;
    if (d >= kFullMaxPly - 2 || pos.ply >= XQ::kHistoryCapacity - 2) return fullEvaluate(pos);

    int repeated = 0;
    if (repetition(repeated)) return repeated;

    // No mate can be shorter than one already found.
    alpha = std::max(alpha, matedIn(d));
    beta = std::min(beta, mateIn(d + 1));
    if (alpha >= beta) return alpha;

    TableHit hit;
    const bool found = owner.table_.probe(k, hit);
    const MoveCode hashMove = found ? hit.move : 0;
    if (found && !pvNode && hit.depth >= depth) {
        int s = 0;
        if (tableCutoff(hit, d, alpha, beta, s)) return s;
    }

    const int staticEval = check ? -kInfinity : found ? hit.eval : fullEvaluate(pos);
    evalAt[d] = staticEval;
    const bool improving = !check && d >= 2 && staticEval > evalAt[d - 2];
    const int side = pos.ply & 1;

    if (!pvNode && !check && std::abs(beta) < kMateIn) {
        // Razoring: far below alpha near the leaves, only captures can help.
        if (depth <= 2 && staticEval + 260 * depth < alpha) {
            const int v = quiesce(alpha, alpha + 1, 0);
            if (stopped) return 0;
            if (v <= alpha) return v;
        }
        // Reverse futility: far above beta, the opponent will not get back.
        if (depth <= 6 && staticEval - (improving ? 70 : 90) * depth >= beta) return staticEval;
        // Null move, kept from positions where passing would be best: the
        // side needs a rook, or two knights and cannons.
        const int majors = (pos.location[16 + side] != kNoSquare) +
                           (pos.location[18 + side] != kNoSquare);
        int minors = 0;
        for (int code = 12 + side; code <= 23; code += 2)
            if (code < 16 || code >= 20) minors += pos.location[code] != kNoSquare;
        if (nullAllowed && depth >= 2 && staticEval >= beta && (majors > 0 || minors >= 2) &&
            pos.history[pos.ply - 1].to != kNoSquare) {
            const int r = 3 + depth / 4 + std::min(3, (staticEval - beta) / 200);
            pos.XQAI::passMove();
            const int v = -search(-beta, -beta + 1, depth - r, !cutNode, false);
            pos.unmakeMove();
            if (stopped) return 0;
            if (v >= beta) {
                const int score = v >= kMateIn ? beta : v;
                if (depth < 10) return score;
                const int verified = search(beta - 1, beta, depth - r, false, false);
                if (stopped) return 0;
                if (verified >= beta) return score;
            }
        }
    }

    // Without a table move, a shallower search finds one.
    MoveCode firstMove = hashMove;
    if (firstMove == 0 && pvNode && depth >= 6) {
        search(alpha, beta, depth - 2, cutNode, true);
        if (stopped) return 0;
        TableHit again;
        if (owner.table_.probe(k, again)) firstMove = again.move;
    }

    MoveBuckets buckets;
    generateOpenMoves(pos, buckets);
    MoveList list;
    const MoveCode killer0 = killers[d][0], killer1 = killers[d][1];
    MoveCode counter = 0;
    if (pos.ply > 0) {
        const MoveEntry& prev = pos.history[pos.ply - 1];
        if (prev.to != kNoSquare) counter = counterMove[prev.from * 90 + prev.to];
    }
    for (int b = 0; b < kBucketCount; ++b)
        for (int j = 0; j < buckets.count[b]; ++j) {
            const MoveCode m = buckets.moves[b][j];
            int key;
            if (m == firstMove) key = kHashKey;
            else if (isCapture(pos, m)) {
                const int victim = fullPieceValue(pieceType(pos.board[moveTo(m)]));
                const int order = victim * 16 - fullPieceValue(pieceType(pos.board[moveFrom(m)])) / 16;
                key = (seeSign(m) >= 0 ? kGoodCaptureKey : kBadCaptureKey) + order;
            } else if (m == killer0) key = kKillerKey;
            else if (m == killer1) key = kKillerKey - 1;
            else if (m == counter) key = kCounterKey - 1;
            else key = history[side][moveFrom(m) * 90 + moveTo(m)];
            list.moves[list.count] = m;
            list.keys[list.count++] = key;
        }

    const int alpha0 = alpha;
    int best = -kInfinity;
    MoveCode bestMove = 0;
    int legal = 0;
    MoveCode quietsTried[kMaxMoves];
    int quietCount = 0;
    for (MoveCode m = list.pick(); m != 0; m = list.pick()) {
        const int orderKey = list.lastKey();
        const bool capture = isCapture(pos, m);
        const bool quiet = !capture;
        const bool special = orderKey >= kCounterKey - 1;

        if (!pvNode && !check && legal > 0 && best > -kMateIn) {
            // Late quiet moves near the leaves are not tried.
            if (quiet && !special && depth <= 5 &&
                legal >= 3 + depth * depth / (improving ? 1 : 2))
                continue;
            // Nor quiet moves that cannot reach alpha.
            if (quiet && !special && depth <= 5 && staticEval + 110 + 120 * depth <= alpha)
                continue;
            // Nor losing captures at the frontier.
            if (capture && orderKey < 0 && depth <= 3) continue;
        }

        if (!makeLegal(m)) continue;
        ++legal;
        const bool givesCheck = childInCheck();
        // Checks are followed one ply further, while the line is not yet
        // twice the iteration's depth.
        const int extension = givesCheck && d < 2 * rootDepth ? 1 : 0;
        const int newDepth = depth - 1 + extension;
        int v;
        if (legal == 1) {
            v = -search(-beta, -alpha, newDepth, !pvNode && !cutNode, true);
        } else {
            int r = 0;
            if (depth >= 3 && quiet && !special && !check && !givesCheck) {
                r = reduction(depth, legal);
                if (pvNode) --r;
                if (cutNode) ++r;
                if (!improving) ++r;
                r -= history[side][moveFrom(m) * 90 + moveTo(m)] / 6000;
                r = std::clamp(r, 0, newDepth - 1);
            }
            v = -search(-alpha - 1, -alpha, newDepth - r, true, true);
            if (v > alpha && r > 0) v = -search(-alpha - 1, -alpha, newDepth, !cutNode, true);
            if (v > alpha && v < beta && pvNode) v = -search(-beta, -alpha, newDepth, false, true);
        }
        pos.unmakeMove();
        if (stopped) return 0;
        if (quiet && quietCount < kMaxMoves) quietsTried[quietCount++] = m;
        if (raiseBest(v, m, d, best, alpha, beta, bestMove)) {
            if (quiet) updateQuiet(m, depth, quietsTried, quietCount);
            break;
        }
    }
    // No legal move loses, whether the king stands in check or not.
    if (legal == 0) return matedIn(d);
    const Bound bound = best >= beta ? Bound::Lower : best > alpha0 ? Bound::Exact : Bound::Upper;
    owner.table_.store(k, bestMove, toTable(best, d), check ? 0 : staticEval, depth, bound);
    return best;
}

