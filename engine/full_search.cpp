// The full-strength search; see full_search.h.
#include "engine/full_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/full_eval.h"
#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/xqai.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDrawScore = 0;
constexpr int kMateIn = kMateScore - kFullMaxPly;  // beyond: a mate counted from the root
constexpr std::uint64_t kSideKey = 0x5bd1e9955bd1e995ull;

int mateIn(int dist) { return kMateScore - dist; }
int matedIn(int dist) { return dist - kMateScore; }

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

bool isCapture(const XQAI& e, MoveCode m) { return e.board[moveTo(m)] != 0; }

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

// The side to move stands in check.
bool inCheck(const XQAI& e) {
    const int side = e.ply & 1;
    const int king = e.location[2 + side];
    return king != kNoSquare && squareAttackedBy(e, king, side ^ 1);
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

}  // namespace

std::uint64_t fullLevelNodes(int level) {
    if (level >= kFullTopLevel) return 0;
    level = std::max(level, kFullLowestLevel);
    return static_cast<std::uint64_t>(100.0 * std::pow(1.55, level - 1));
}

int fullLevelNoise(int level) {
    if (level >= kFullTopLevel) return 0;
    level = std::max(level, kFullLowestLevel);
    const int steps = kFullTopLevel - level;
    return steps * steps * 3 / 2;
}

struct RootEntry {
    MoveCode move;
    int score;      // of the last search of the move, -kInfinity when cut short
    int previous;   // of the iteration before
    std::uint64_t nodes;
    MoveCode pv[kFullMaxPly + 1];
};

struct FullSearch::Worker {
    FullSearch& owner;
    int index;
    XQAI pos;
    int rootPly = 0;
    std::uint64_t baseKey = 0;
    std::atomic<std::uint64_t> nodes{0};
    int selDepth = 0;
    int rootDepth = 0;
    bool stopped = false;
    // Per absolute ply: the side to move was in check.
    bool checkAt[kPlyCapacity] = {};
    int evalAt[kFullMaxPly + 2] = {};
    MoveCode killers[kFullMaxPly + 2][2] = {};
    MoveCode pv[kFullMaxPly + 1][kFullMaxPly + 1] = {};
    int pvLength[kFullMaxPly + 1] = {};
    std::int16_t history[2][90 * 90] = {};
    MoveCode counterMove[90 * 90] = {};
    RootEntry roots[kMaxMoves] = {};
    int rootCount = 0;
    // The main worker's limits.
    FullLimits limits;
    Clock::time_point begin;
    int completedDepth = 0;
    // Whether the side to move is in check, as the parent found out after
    // making its move: for the position with this key.
    std::uint64_t checkKnownKey = 0;
    bool checkKnown = false;

    // The side to move stands in check (known from the parent when it can be).
    bool sideInCheck() const {
        return checkKnownKey == pos.plyKey[pos.ply] && pos.ply > rootPly ? checkKnown
                                                                          : inCheck(pos);
    }
    // The same, to be told to the child just made.
    bool childInCheck() {
        checkKnown = inCheck(pos);
        checkKnownKey = pos.plyKey[pos.ply];
        return checkKnown;
    }

    long long softMs() const {
        return limits.softWatch ? limits.softWatch->load(std::memory_order_relaxed) : limits.softMs;
    }
    long long hardMs() const {
        return limits.hardWatch ? limits.hardWatch->load(std::memory_order_relaxed) : limits.hardMs;
    }

    Worker(FullSearch& o, int i) : owner(o), index(i) {}

    std::uint64_t key() const {
        return baseKey ^ pos.plyKey[pos.ply] ^ ((pos.ply & 1) ? kSideKey : 0);
    }
    int dist() const { return pos.ply - rootPly; }

    bool load(const XQ& game);
    void clearHistory() {
        std::memset(history, 0, sizeof history);
        std::memset(counterMove, 0, sizeof counterMove);
    }
    long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin)
            .count();
    }
    bool checkStop();
    // The first steps of every node at distance d: its line emptied, the
    // node counted, its table entry fetched ahead and whether the side to
    // move is in check; false when the search is to stop.
    bool enterNode(int d, std::uint64_t& k, bool& check);
    int repetition(int& score) const;
    bool makeLegal(MoveCode m);
    int seeSign(MoveCode m);
    int search(int alpha, int beta, int depth, bool cutNode, bool nullAllowed);
    int quiesce(int alpha, int beta, int qdepth);
    int searchRoot(int alpha, int beta, int depth, bool exactAll);
    void iterate(FullReport& best, const IterationSink* sink, bool main);
    void updateQuiet(MoveCode m, int depth, const MoveCode* tried, int triedCount);
    // m and the line below it become the line of the node at distance d.
    void raisePv(int d, MoveCode m) {
        pv[d][0] = m;
        std::memcpy(pv[d] + 1, pv[d + 1], sizeof(MoveCode) * pvLength[d + 1]);
        pvLength[d] = pvLength[d + 1] + 1;
    }
};

namespace {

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
        if (v > best) {
            best = v;
            if (v > alpha) {
                bestMove = m;
                alpha = v;
                raisePv(d, m);
                if (v >= beta) break;
            }
        }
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
        if (v > best) {
            best = v;
            if (v > alpha) {
                bestMove = m;
                alpha = v;
                raisePv(d, m);
                if (v >= beta) {
                    if (quiet) updateQuiet(m, depth, quietsTried, quietCount);
                    break;
                }
            }
        }
    }
    // No legal move loses, whether the king stands in check or not.
    if (legal == 0) return matedIn(d);
    const Bound bound = best >= beta ? Bound::Lower : best > alpha0 ? Bound::Exact : Bound::Upper;
    owner.table_.store(k, bestMove, toTable(best, d), check ? 0 : staticEval, depth, bound);
    return best;
}

// The root moves, best first; exactAll searches every one with the whole
// window (the lower levels choose among their scores).  Fail-soft.
int FullSearch::Worker::searchRoot(int alpha, int beta, int depth, bool exactAll) {
    pvLength[0] = 0;
    int best = -kInfinity;
    const int alpha0 = alpha;
    for (int i = 0; i < rootCount; ++i) {
        RootEntry& r = roots[i];
        const std::uint64_t before = nodes.load(std::memory_order_relaxed);
        makeLegal(r.move);  // the root list holds only legal moves
        const bool givesCheck = childInCheck();
        const int newDepth = depth - 1 + (givesCheck ? 1 : 0);
        int v;
        const int a = exactAll ? alpha0 : alpha;
        if (i == 0 || exactAll) {
            v = -search(-beta, -a, newDepth, false, true);
        } else {
            int red = 0;
            if (depth >= 4 && i >= 4 && !givesCheck && !isCapture(pos, r.move)) red = 1;
            // The move is made: a capture shows in its history entry.
            if (pos.history[pos.ply - 1].captured) red = 0;
            v = -search(-alpha - 1, -alpha, newDepth - red, true, true);
            if (v > alpha && red) v = -search(-alpha - 1, -alpha, newDepth, true, true);
            if (v > alpha && v < beta) v = -search(-beta, -alpha, newDepth, false, true);
        }
        pos.unmakeMove();
        r.nodes += nodes.load(std::memory_order_relaxed) - before;
        if (stopped) {
            r.score = -kInfinity;
            return best;
        }
        r.score = v;
        if (v > best) best = v;
        if (v > a || i == 0) {
            r.pv[0] = r.move;
            std::memcpy(r.pv + 1, pv[1], sizeof(MoveCode) * pvLength[1]);
            r.pv[pvLength[1] + 1] = 0;
        } else {
            r.pv[0] = r.move;
            r.pv[1] = 0;
        }
        if (v > alpha && !exactAll) {
            alpha = v;
            // The new best goes first, the others keep their order.
            std::rotate(roots, roots + i, roots + i + 1);
            if (v >= beta) break;
        }
    }
    if (exactAll)
        std::stable_sort(roots, roots + rootCount,
                         [](const RootEntry& x, const RootEntry& y) { return x.score > y.score; });
    return best;
}

void FullSearch::Worker::iterate(FullReport& out, const IterationSink* sink, bool main) {
    const int maxDepth = limits.depth > 0 ? std::min(limits.depth, kFullMaxDepth) : kFullMaxDepth;
    const bool exactAll = owner.level_ < kFullTopLevel;
    int score = 0;
    for (int depth = 1 + (main ? 0 : (index & 1)); depth <= maxDepth; ++depth) {
        rootDepth = depth;
        selDepth = 0;
        if (main) {
            owner.currentDepth_.store(depth, std::memory_order_relaxed);
            if (limits.depthOut) limits.depthOut->store(depth, std::memory_order_relaxed);
        }
        for (int i = 0; i < rootCount; ++i) roots[i].previous = roots[i].score;
        int delta = 24;
        int alpha = -kInfinity, beta = kInfinity;
        if (depth >= 4 && std::abs(score) < kMateIn) {
            alpha = std::max(score - delta, -kInfinity);
            beta = std::min(score + delta, kInfinity);
        }
        int v;
        for (;;) {
            v = searchRoot(alpha, beta, depth, exactAll);
            if (stopped) break;
            if (v <= alpha) {
                beta = (alpha + beta) / 2;
                alpha = std::max(v - delta, -kInfinity);
            } else if (v >= beta) {
                beta = std::min(v + delta, kInfinity);
            } else {
                break;
            }
            delta += delta / 2 + 8;
            if (delta > 1000) alpha = -kInfinity, beta = kInfinity;
        }
        // An iteration cut short counts when its first move was searched:
        // the list then starts with a move at least as good as the last best.
        if (stopped && roots[0].score == -kInfinity) break;
        score = stopped ? std::max(v, roots[0].score) : v;
        if (main) {
            out.depth = depth;
            out.selDepth = selDepth;
            out.score = roots[0].score == -kInfinity ? score : roots[0].score;
            out.nodes = owner.nodes();
            out.milliseconds = elapsedMs();
            std::memcpy(out.pv, roots[0].pv, sizeof out.pv);
            if (sink && *sink && !stopped) (*sink)(out);
        }
        if (stopped) break;
        if (!main) continue;
        completedDepth = depth;
        if (limits.stopWatch && limits.stopWatch->load(std::memory_order_relaxed)) break;
        const long long soft = softMs();
        const bool leastDone = depth >= limits.leastDepth;
        if (leastDone && owner.finish_.load(std::memory_order_relaxed)) break;
        if (leastDone && soft >= 0 && elapsedMs() >= soft) break;
        // A mate found and proved to this depth needs no deeper look.
        const int matePlies = kMateScore - std::abs(score);
        if (std::abs(score) >= kMateIn && depth >= 2 * matePlies + 2) break;
        if (limits.mateMoves > 0 && score >= kMateIn && (matePlies + 1) / 2 <= limits.mateMoves)
            break;
        if (rootCount == 1 && depth >= 8 && soft >= 0) break;
    }
}

FullSearch::FullSearch() { setThreads(1); }

FullSearch::~FullSearch() = default;

void FullSearch::setThreads(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    while (static_cast<int>(workers_.size()) < threads)
        workers_.push_back(std::make_unique<Worker>(*this, static_cast<int>(workers_.size())));
    workers_.resize(static_cast<std::size_t>(threads));
    threadCount_ = threads;
}

void FullSearch::setLevel(int level) { level_ = std::clamp(level, kFullLowestLevel, kFullTopLevel); }

void FullSearch::clear() {
    if (table_.megabytes()) table_.clear();
    for (auto& w : workers_) {
        w->clearHistory();
        std::memset(w->killers, 0, sizeof w->killers);
    }
}

std::uint64_t FullSearch::nodes() const {
    std::uint64_t n = 0;
    for (const auto& w : workers_) n += w->nodes.load(std::memory_order_relaxed);
    return n;
}

void FullSearch::runHelper(int index) {
    FullReport ignored;
    workers_[static_cast<std::size_t>(index)]->iterate(ignored, nullptr, false);
}

FullResult FullSearch::search(const XQ& game, const FullLimits& limits, IterationSink onIteration) {
    FullResult result;
    stop_.store(false, std::memory_order_relaxed);
    finish_.store(false, std::memory_order_relaxed);
    currentDepth_.store(0, std::memory_order_relaxed);
    if (table_.megabytes() == 0 && !table_.resize(FullTable::kDefaultMegabytes))
        table_.resize(1);
    table_.newSearch();
    // The lower levels search alone, so that their node budget is exact.
    const int threads = level_ < kFullTopLevel ? 1 : threadCount_;
    FullLimits own = limits;
    if (level_ < kFullTopLevel) {
        const std::uint64_t budget = fullLevelNodes(level_);
        own.nodes = own.nodes ? std::min(own.nodes, budget) : budget;
    }
    const Clock::time_point begin = limits.start == Clock::time_point{} ? Clock::now() : limits.start;
    for (int i = 0; i < threads; ++i) {
        Worker& w = *workers_[static_cast<std::size_t>(i)];
        w.nodes.store(0, std::memory_order_relaxed);
        w.stopped = false;
        w.limits = own;
        w.begin = begin;
        w.completedDepth = 0;
        std::memset(w.killers, 0, sizeof w.killers);
        if (!w.load(game)) return result;
    }
    Worker& main = *workers_[0];
    // The legal moves of the root, in the generators' order, as far as the
    // limits allow them; when they allow none, all of them.
    MoveBuckets buckets;
    generateOpenMoves(main.pos, buckets);
    auto listed = [](MoveCode m, const MoveCode* list, int count) {
        return std::find(list, list + count, m) != list + count;
    };
    for (int pass = 0; pass < 2; ++pass) {
        main.rootCount = 0;
        for (int b = 0; b < kBucketCount; ++b)
            for (int j = 0; j < buckets.count[b]; ++j) {
                const MoveCode m = buckets.moves[b][j];
                if (pass == 0 && ((limits.onlyCount > 0 && !listed(m, limits.onlyMoves, limits.onlyCount)) ||
                                  listed(m, limits.bannedMoves, limits.bannedCount)))
                    continue;
                if (!main.makeLegal(m)) continue;
                main.pos.unmakeMove();
                RootEntry& r = main.roots[main.rootCount++];
                r = RootEntry{};
                r.move = m;
                r.score = -kInfinity;
            }
        if (main.rootCount > 0) break;
    }
    if (main.rootCount == 0) {
        result.report.score = matedIn(0);
        return result;
    }
    for (int i = 1; i < threads; ++i) {
        Worker& w = *workers_[static_cast<std::size_t>(i)];
        w.rootCount = main.rootCount;
        std::copy(main.roots, main.roots + main.rootCount, w.roots);
    }
    std::vector<std::thread> helpers;  // the threads' own stacks; not the search's memory
    for (int i = 1; i < threads; ++i) helpers.emplace_back(&FullSearch::runHelper, this, i);
    main.iterate(result.report, &onIteration, true);
    stop();
    for (auto& t : helpers) t.join();
    result.report.nodes = nodes();
    result.report.milliseconds = main.elapsedMs();
    result.move = main.roots[0].move;
    if (result.report.depth == 0) {
        result.report.pv[0] = result.move;
        result.report.pv[1] = 0;
    }

    const int noise = fullLevelNoise(level_);
    if (noise > 0 && result.report.depth > 0) {
        // A weaker move among the good ones: each scored move gets a random
        // bonus of up to noise, and the best sum is played.
        int bestSum = -kInfinity * 2;
        for (int i = 0; i < main.rootCount; ++i) {
            const RootEntry& r = main.roots[i];
            const int s = r.score != -kInfinity ? r.score : r.previous;
            if (s == -kInfinity || s < main.roots[0].score - 2 * noise) continue;
            random_ ^= random_ << 13;
            random_ ^= random_ >> 7;
            random_ ^= random_ << 17;
            const int sum = s + static_cast<int>(random_ % static_cast<std::uint64_t>(noise + 1));
            if (sum > bestSum) {
                bestSum = sum;
                result.move = r.move;
                result.report.score = s;
                std::memcpy(result.report.pv, r.pv, sizeof result.report.pv);
            }
        }
    }
    return result;
}
