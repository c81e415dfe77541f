// think, prepareRoot and the book, the engine's perft and the game bring-in.
#include "engine/driver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/classic_searcher.h"
#include "engine/ttable.h"

namespace {

constexpr int kWindow = 24;  // half width of the aspiration window

int now() { return static_cast<int>(std::time(nullptr)); }

// Moves of kings, advisors, elephants and knights can be blocked; the others
// are always what their pattern says.
bool blockedMove(const XQAI& e, MoveCode m) {
    return e.board[moveFrom(m)] <= 15 && !canMove(e, moveFrom(m), moveTo(m));
}

// A move of the game itself: the engine also makes validated moves past the
// game's longest length inside a search, but a game at that length takes no
// further move, so neither does the engine's decision.
bool makeGameMove(XQAI& e, MoveCode m) {
    return e.ply < XQ::kMaxPly && e.makeMove(moveFrom(m), moveTo(m), XQAI::kGameMove);
}

// The weight of a move with many recorded games: formed in 64 bits, since
// the counters may stand near the 32-bit limit, and kept below it.
int statisticalWeight(const BookStats& s) {
    const std::int64_t points = 2 * static_cast<std::int64_t>(s.losses) + s.draws;
    const std::int64_t weight = 5 * points / s.total + 2 * static_cast<std::int64_t>(s.total);
    return static_cast<int>(std::min<std::int64_t>(weight, std::numeric_limits<int>::max()));
}

bool handSetLosing(const BookStats& s) {
    return s.total != 0 && s.draws == -1 && s.wins > 0 && s.losses == 0;
}
bool handSetWinning(const BookStats& s) {
    return s.total != 0 && s.draws == -1 && s.losses > 0 && s.wins == 0;
}

// Walks the main table from the current position and fills line with up to
// max moves and a 0; the walked moves are taken back again.  A mated side's
// node stores one of its king-losing moves as its best; the line ends before
// such a move rather than expecting it.
void readLine(XQAI& e, MoveCode* line, int max) {
    int found = 0;
    while (found < max) {
        const HashEntry* entry = findLineEntry(e.sideKey());
        if (entry == nullptr || !makeGameMove(e, entry->move)) break;
        if (canCaptureKing(e)) {
            e.unmakeMove();
            break;
        }
        line[found++] = entry->move;
    }
    line[found] = 0;
    for (int i = 0; i < found; ++i) e.unmakeMove();
}

void readExpectedLine(XQAI& e) { readLine(e, engineState.expectedLine, 7); }

bool bannedAtRoot(MoveCode m) {
    const EngineState& state = engineState;
    for (int i = 0; i < state.bannedRootMoveCount; ++i)
        if (state.bannedRootMoves[i] == m) return true;
    return false;
}

// With root moves named, the others are left out.
bool leftOutAtRoot(MoveCode m) {
    const EngineState& state = engineState;
    if (state.onlyRootMoveCount == 0) return false;
    for (int i = 0; i < state.onlyRootMoveCount; ++i)
        if (state.onlyRootMoves[i] == m) return false;
    return true;
}

// Tells the iteration hook about the root search just finished.  The walk
// leaves history entries past the root, which the next search overwrites
// before it reads them, and the caller remakes the root entry afterwards as
// before.
void reportIteration(XQAI& e, int depth, int score,
                     std::chrono::steady_clock::time_point start) {
    const EngineState& state = engineState;
    // An interrupted search has no score to show.
    if (!state.reportsIterations() || e.stopFlag.load(std::memory_order_relaxed) != 0) return;
    MoveCode line[kMaxIterationDepth + 2] = {};
    const MoveCode best = e.plyBestMove[e.ply];
    if (best != 0 && makeGameMove(e, best)) {
        line[0] = best;
        readLine(e, line + 1, kMaxIterationDepth);
        e.unmakeMove();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    state.iteration({depth, score, state.searchNodeCount, static_cast<int>(ms.count()), line});
}

// The root search of one iteration: a window around guess (the score two
// plies shallower), widened once on the side it failed, except for decisive
// scores.
int aspirationSearch(XQAI& e, int d, int guess) {
    const int r = startRootSearch(e, d, guess - kWindow, guess + kWindow);
    if (r <= guess - kWindow && r > -kMateBound) return startRootSearch(e, d, -kInfinity, guess - kWindow);
    if (r >= guess + kWindow && r < kMateBound) return startRootSearch(e, d, guess + kWindow, kInfinity);
    return r;
}

// When every move loses the king at once the search still names one (its
// score is no worse than that of being mated), and a move that leaves the own
// king capturable is no move at all.  Takes the just-made best move back and
// makes the first root move that is legal instead; false (nothing made) when
// there is none: the side to move is mated or stalemated.
bool replaceExposingMove(XQAI& e) {
    e.unmakeMove();
    for (int i = 0; i < engineState.rootMoveCount; ++i) {
        const MoveCode m = engineState.rootMoves[i].move;
        if (!makeGameMove(e, m)) continue;
        if (!canCaptureKing(e)) return true;
        e.unmakeMove();
    }
    return false;
}

}  // namespace

int collectBookCandidates(XQAI& e, BookCandidate* out) {
    EngineState& state = engineState;
    state.rootMoveCount = 0;
    Book* const book = state.book();
    const bool haveBook = book != nullptr && book->open();

    MoveBuckets buckets;
    generateMoves(e, buckets);
    int count = 0;
    bool handSetFound = false;
    for (int b = 0; b < kBucketCount; ++b) {
        for (int i = 0; i < buckets.count[b]; ++i) {
            const MoveCode m = buckets.moves[b][i];
            if (blockedMove(e, m) || bannedAtRoot(m) || leftOutAtRoot(m)) continue;
            if (state.rootMoveCount >= kMaxMoves) continue;
            RootMove& slot = state.rootMoves[state.rootMoveCount++];
            slot.move = m;
            slot.lastScore = 0;
            slot.raisedScore = 0;
            if (!haveBook) continue;

            BookStats s;
            e.makeMove(moveFrom(m), moveTo(m), XQAI::kUpdateKey);
            book->probe(e, s);
            e.unmakeMove();
            // s is seen from the opponent: losses are games the mover won.
            if (handSetLosing(s)) {
                --state.rootMoveCount;
            } else if (handSetWinning(s)) {
                if (!handSetFound) count = 0;
                handSetFound = true;
                out[count++] = {m, s.losses};
            } else if (!handSetFound && s.total > 4 && 2.0 * s.losses + s.draws >= 0.8 * s.total) {
                out[count++] = {m, statisticalWeight(s)};
            }
        }
    }
    if (haveBook) book->close();
    return count;
}

int prepareRoot(XQAI& e) {
    BookCandidate candidates[kMaxMoves];
    const int count = collectBookCandidates(e, candidates);
    std::uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<std::uint64_t>(candidates[i].weight);
    if (sum == 0) return 0;

    EngineState& state = engineState;
    if (!state.bookRandomSeeded) {
        state.bookRandom.seed(static_cast<unsigned>(std::time(nullptr)));
        state.bookRandomSeeded = true;
    }
    const std::uint64_t v = random64(state.bookRandom) % sum;
    std::uint64_t running = 0;
    for (int i = 0; i < count; ++i) {
        const MoveCode m = candidates[i].move;
        e.plyBestMove[e.ply] = m;
        running += static_cast<std::uint64_t>(candidates[i].weight);
        if (running > v) return makeGameMove(e, m) ? 1 : 0;
    }
    return 0;
}

int think(XQAI& e, int minDepth, int timeLimit) {
    const auto start = std::chrono::steady_clock::now();
    EngineState& state = engineState;
    e.rebuildOccupied();
    state.nextIterationEnd.store(0, std::memory_order_relaxed);
    e.nullMovePly = 0;
    clearTables();
    e.stopFlag.store(0, std::memory_order_relaxed);

    if (prepareRoot(e)) return 1;

    const int rootPly = e.ply;
    const int t0 = now();
    int prev = startRootSearch(e, 3, -kInfinity, kInfinity);
    reportIteration(e, 3, prev, start);
    int last = startRootSearch(e, 4, -kInfinity, kInfinity);
    reportIteration(e, 4, last, start);
    int r = last;
    for (int d = state.firstDepth;;) {
        e.nullMovePly = 0;
        r = aspirationSearch(e, d, prev);
        reportIteration(e, d, r, start);
        const int t1 = now();
        d += state.depthStep;
        e.elapsedSeconds = t1 - t0;
        state.nextIterationEnd.store(t1 + 4 * e.elapsedSeconds, std::memory_order_relaxed);

        // Leave the best move as the next history entry, for whoever looks.
        const MoveCode best = e.plyBestMove[rootPly];
        if (e.makeMove(moveFrom(best), moveTo(best), XQAI::kGameMove)) e.unmakeMove();

        if (r > kDecisive || r < -kDecisive) break;
        const int limit = state.deadline.load(std::memory_order_relaxed);
        if ((e.elapsedSeconds >= timeLimit || (limit != 0 && t1 >= limit)) && d > minDepth) break;
        if (e.stopFlag.load(std::memory_order_relaxed) != 0) break;
        // The per-ply arrays hold the game plus a search of bounded depth.
        if (d > kMaxIterationDepth) break;
        prev = last;
        last = r;
    }

    if (e.stopFlag.load(std::memory_order_relaxed) != 0 && (r > kMateScore || r < -kMateScore))
        r = last;

    state.expectedLine[0] = 0;
    if (r >= -kMateScore && r <= kMateScore) {
        const MoveCode best = e.plyBestMove[rootPly];
        if (!makeGameMove(e, best)) {
            state.message("Can't Move\n");
        } else if (!canCaptureKing(e) || replaceExposingMove(e)) {
            readExpectedLine(e);
        }
    }
    state.deadline.store(0, std::memory_order_relaxed);
    e.stopFlag.store(1, std::memory_order_relaxed);
    return r;
}

int engineLegalMoves(XQAI& e, MoveCode* out) {
    MoveBuckets buckets;
    generateMoves(e, buckets);
    int count = 0;
    for (int b = 0; b < kBucketCount; ++b) {
        for (int i = 0; i < buckets.count[b]; ++i) {
            const MoveCode m = buckets.moves[b][i];
            if (blockedMove(e, m)) continue;
            e.makeMove(moveFrom(m), moveTo(m), 0);
            const bool exposed = canCaptureKing(e);
            e.unmakeMove();
            if (!exposed) out[count++] = m;
        }
    }
    return count;
}

std::uint64_t enginePerft(XQAI& e, int depth) {
    if (depth <= 0) return 1;
    MoveCode moves[kMaxMoves];
    const int n = engineLegalMoves(e, moves);
    if (depth == 1) return static_cast<std::uint64_t>(n);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        e.makeMove(moveFrom(moves[i]), moveTo(moves[i]), 0);
        total += enginePerft(e, depth - 1);
        e.unmakeMove();
    }
    return total;
}

bool loadGameIntoEngine(XQAI& e, const XQ& game) {
    e.copyFrom(game);
    e.gotoStart();
    e.rebuildOccupied();  // the replay below keeps it current from here
    for (int i = 0; i < game.ply; ++i) {
        const MoveEntry& m = game.history[i];
        // The validated make refuses a pass; the engine replays it as one.
        const int made =
            m.from == kNoSquare ? e.passMove() : e.makeMove(m.from, m.to, XQAI::kGameMove);
        if (!made) return false;
    }
    return true;
}

namespace {

// Nodes between two looks at the limits: about a millisecond of search.
constexpr std::uint64_t kLimitCheckNodes = 1024;

// The limits of the search now running (one per process, as engineState).
struct LimitWatch {
    const SearchLimits* limits = nullptr;
    SearchSignals* signals = nullptr;
    bool leastDone = false;  // the least depth is complete: the times count
};
LimitWatch watch;

void checkLimits(XQAI& e) {
    EngineState& state = engineState;
    state.nextLimitCheck = state.searchNodeCount + kLimitCheckNodes;
    if (hardLimitReached(*watch.limits, *watch.signals, state.searchNodeCount, watch.leastDone))
        e.stopFlag.store(1, std::memory_order_relaxed);
}

// Mate scores count plies from the start of the game; outside they count
// from the searched position.
int fromRoot(int score, int rootPly) {
    if (score > kDecisive) return score + rootPly;
    if (score < -kDecisive) return score - rootPly;
    return score;
}

}  // namespace

int legacyScore(int score, int rootPly) {
    if (score > kDecisive) return score - rootPly;
    if (score < -kDecisive) return score + rootPly;
    return score;
}

SearchOutcome searchWithin(XQAI& e, const SearchLimits& limits, SearchSignals& signals,
                           const std::function<void(const SearchIteration&)>& onIteration) {
    const auto start = std::chrono::steady_clock::now();
    EngineState& state = engineState;
    const int rootPly = e.ply;
    e.rebuildOccupied();
    state.nextIterationEnd.store(0, std::memory_order_relaxed);
    state.deadline.store(0, std::memory_order_relaxed);
    e.nullMovePly = 0;
    clearTables();
    e.stopFlag.store(0, std::memory_order_relaxed);
    state.searchNodeCount = 0;
    state.puzzleMode = limits.puzzle ? 1 : 0;
    state.setBook(limits.book);
    state.bannedRootMoves = limits.bannedMoves.data();
    state.bannedRootMoveCount = static_cast<int>(limits.bannedMoves.size());
    state.onlyRootMoves = limits.searchMoves.data();
    state.onlyRootMoveCount = static_cast<int>(limits.searchMoves.size());
    watch = LimitWatch{&limits, &signals, limits.leastDepth <= 0};
    state.limitCheck = checkLimits;
    state.nextLimitCheck = kLimitCheckNodes;
    if (onIteration) {
        state.setOnIteration([&onIteration, rootPly](const IterationReport& r) {
            onIteration({r.depth, fromRoot(r.score, rootPly), r.nodes, r.milliseconds, r.line});
        });
    } else {
        state.setOnIteration(nullptr);
    }

    SearchOutcome out;
    const bool book = prepareRoot(e) != 0;
    if (book) {
        out.book = true;
        out.move = moveCode(e.history[rootPly]);
    } else {
        // Until an iteration names its best move, the first root move is
        // the one to play.
        if (state.rootMoveCount > 0) e.plyBestMove[rootPly] = state.rootMoves[0].move;
        const int maxDepth = limits.depth > 0 ? std::min(limits.depth, kMaxIterationDepth)
                                              : kMaxIterationDepth;
        const auto stopped = [&] { return e.stopFlag.load(std::memory_order_relaxed) != 0; };
        // After a finished root search of depth d: whether deepening ends.
        const auto ends = [&](int d, int score, bool decisiveEnds) {
            if (stopped()) return true;
            if (d >= limits.leastDepth) watch.leastDone = true;
            const std::int64_t elapsed = signals.elapsedMs();
            signals.nodes.store(state.searchNodeCount, std::memory_order_relaxed);
            signals.nextIterationEndMs.store(5 * elapsed, std::memory_order_relaxed);
            if (decisiveEnds && (score > kDecisive || score < -kDecisive)) return true;
            if (limits.mate > 0 && mateMoves(fromRoot(score, rootPly)) > 0 &&
                mateMoves(fromRoot(score, rootPly)) <= limits.mate)
                return true;
            if (d >= maxDepth) return true;
            const std::int64_t soft = signals.softMs.load(std::memory_order_relaxed);
            return soft >= 0 && watch.leastDone && elapsed >= soft;
        };
        // One root search of depth d, or an aspiration iteration around
        // guess, widened once on the side it failed (not for decisive
        // scores); told to the iteration hook.
        const auto iteration = [&](int d, bool aspire, int guess) {
            signals.depth.store(d, std::memory_order_relaxed);
            const int v = aspire ? aspirationSearch(e, d, guess)
                                 : startRootSearch(e, d, -kInfinity, kInfinity);
            reportIteration(e, d, v, start);
            return v;
        };
        int r = 0, last = 0;
        if (maxDepth < 3) {
            r = last = iteration(maxDepth, false, 0);
        } else {
            // The first two depths in full, as think does; then aspiration
            // iterations around the score of two plies shallower.
            int prev = iteration(3, false, 0);
            r = last = prev;
            if (!ends(3, prev, false)) {
                r = last = iteration(4, false, 0);
                if (!ends(4, last, false)) {
                    for (int d = state.firstDepth;; d += state.depthStep) {
                        e.nullMovePly = 0;
                        r = iteration(d, true, prev);
                        // The best move as the next history entry, as think leaves it.
                        const MoveCode best = e.plyBestMove[rootPly];
                        if (e.makeMove(moveFrom(best), moveTo(best), XQAI::kGameMove)) e.unmakeMove();
                        if (ends(d, r, true)) break;
                        prev = last;
                        last = r;
                    }
                }
            }
        }
        if (stopped() && (r > kMateScore || r < -kMateScore)) r = last;
        out.score = fromRoot(r, rootPly);
        const MoveCode best = e.plyBestMove[rootPly];
        if (makeGameMove(e, best) && (!canCaptureKing(e) || replaceExposingMove(e))) {
            out.move = moveCode(e.history[rootPly]);
            readLine(e, out.line, 7);
        }
        out.depth = e.rootDepth.load(std::memory_order_relaxed);
    }
    out.nodes = state.searchNodeCount;
    out.milliseconds = signals.elapsedMs();

    state.limitCheck = nullptr;
    state.nextLimitCheck = ~std::uint64_t{0};
    state.setOnIteration(nullptr);
    state.setBook(nullptr);
    state.bannedRootMoves = nullptr;
    state.bannedRootMoveCount = 0;
    state.onlyRootMoves = nullptr;
    state.onlyRootMoveCount = 0;
    e.stopFlag.store(1, std::memory_order_relaxed);
    return out;
}
