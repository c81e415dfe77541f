// think, prepareRoot and the book, the engine's perft and the game bring-in.
#include "engine/driver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/ttable.h"
#include "records/learning_base.h"

int firstDepth = 5;
int depthStep = 1;
std::atomic<int> deadline{0};
std::atomic<int> nextIterationEnd{0};
MoveCode expectedLine[8] = {};
int (*messageHook)(const char* format, ...) = std::printf;
const char* bookBaseName = "open";

namespace {

constexpr int kWindow = 24;  // half width of the aspiration window

bool randomSeeded = false;

int now() { return static_cast<int>(std::time(nullptr)); }

unsigned char fromOf(MoveCode m) { return static_cast<unsigned char>(m >> 8); }
unsigned char toOf(MoveCode m) { return static_cast<unsigned char>(m & 255); }

// Moves of kings, advisors, elephants and knights can be blocked; the others
// are always what their pattern says.
bool blockedMove(const XQAI& e, MoveCode m) {
    return e.board[fromOf(m)] <= 15 && !canMove(e, fromOf(m), toOf(m));
}

// A move of the game itself: the engine also makes validated moves past the
// game's longest length inside a search, but a game at that length takes no
// further move, so neither does the engine's decision.
bool makeGameMove(XQAI& e, MoveCode m) {
    return e.ply < XQ::kMaxPly && e.makeMove(fromOf(m), toOf(m), 3);
}

// The five-call construction the zobrist numbers use, for the book draw.
std::uint64_t random64() {
    std::uint64_t r = 0;
    for (int i = 0; i < 5; ++i)
        r ^= static_cast<std::uint64_t>(static_cast<unsigned>(std::rand())) << (15 * i);
    return r;
}

// The weight of a move with many recorded games: formed in 64 bits, since
// the counters may stand near the 32-bit limit, and kept below it.
int statisticalWeight(const LearningStats& s) {
    const std::int64_t points = 2 * static_cast<std::int64_t>(s.losses) + s.draws;
    const std::int64_t weight = 5 * points / s.total + 2 * static_cast<std::int64_t>(s.total);
    return static_cast<int>(std::min<std::int64_t>(weight, std::numeric_limits<int>::max()));
}

bool handSetLosing(const LearningStats& s) {
    return s.total != 0 && s.draws == -1 && s.wins > 0 && s.losses == 0;
}
bool handSetWinning(const LearningStats& s) {
    return s.total != 0 && s.draws == -1 && s.losses > 0 && s.wins == 0;
}

// Walks the main table from the position after the engine's move and fills
// expectedLine; the walked moves are taken back again.  A mated side's node
// stores one of its king-losing moves as its best; the line ends before such
// a move rather than expecting it.
void readExpectedLine(XQAI& e) {
    int found = 0;
    while (found < 7) {
        const HashEntry* entry = findLineEntry(e.sideKey());
        if (entry == nullptr || !makeGameMove(e, entry->move)) break;
        if (canCaptureKing(e)) {
            e.unmakeMove();
            break;
        }
        expectedLine[found++] = entry->move;
    }
    expectedLine[found] = 0;
    for (int i = 0; i < found; ++i) e.unmakeMove();
}

// When every move loses the king at once the search still names one (its
// score is no worse than that of being mated), and a move that leaves the own
// king capturable is no move at all.  Takes the just-made best move back and
// makes the first root move that is legal instead; false (nothing made) when
// there is none: the side to move is mated or stalemated.
bool replaceExposingMove(XQAI& e) {
    e.unmakeMove();
    for (int i = 0; i < rootMoveCount; ++i) {
        const MoveCode m = rootMoves[i].move;
        if (!makeGameMove(e, m)) continue;
        if (!canCaptureKing(e)) return true;
        e.unmakeMove();
    }
    return false;
}

}  // namespace

int collectBookCandidates(XQAI& e, BookCandidate* out) {
    rootMoveCount = 0;
    LearningBase base;
    const bool haveBase = bookBaseName != nullptr && base.open(bookBaseName) == 1;

    MoveBuckets buckets;
    generateMoves(e, buckets);
    int count = 0;
    bool handSetFound = false;
    for (int b = 0; b < kBucketCount; ++b) {
        for (int i = 0; i < buckets.count[b]; ++i) {
            const MoveCode m = buckets.moves[b][i];
            if (blockedMove(e, m)) continue;
            if (rootMoveCount >= kMaxMoves) continue;
            RootMove& slot = rootMoves[rootMoveCount++];
            slot.move = m;
            slot.lastScore = 0;
            slot.raisedScore = 0;
            if (!haveBase) continue;

            LearningStats s;
            e.makeMove(fromOf(m), toOf(m), 2);
            base.lookup(e, s);
            e.unmakeMove();
            // s is seen from the opponent: losses are games the mover won.
            if (handSetLosing(s)) {
                --rootMoveCount;
            } else if (handSetWinning(s)) {
                if (!handSetFound) count = 0;
                handSetFound = true;
                out[count++] = {m, s.losses};
            } else if (!handSetFound && s.total > 4 && 2.0 * s.losses + s.draws >= 0.8 * s.total) {
                out[count++] = {m, statisticalWeight(s)};
            }
        }
    }
    if (haveBase) base.close();
    return count;
}

int prepareRoot(XQAI& e) {
    BookCandidate candidates[kMaxMoves];
    const int count = collectBookCandidates(e, candidates);
    std::uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<std::uint64_t>(candidates[i].weight);
    if (sum == 0) return 0;

    if (!randomSeeded) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        randomSeeded = true;
    }
    const std::uint64_t v = random64() % sum;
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
    e.rebuildOccupied();
    nextIterationEnd.store(0, std::memory_order_relaxed);
    e.nullMovePly = 0;
    clearTables();
    e.stopFlag.store(0, std::memory_order_relaxed);

    if (prepareRoot(e)) return 1;

    const int rootPly = e.ply;
    const int t0 = now();
    int prev = startRootSearch(e, 3, -kInfinity, kInfinity);
    int last = startRootSearch(e, 4, -kInfinity, kInfinity);
    int r = last;
    for (int d = firstDepth;;) {
        e.nullMovePly = 0;
        const int guess = prev;
        r = startRootSearch(e, d, guess - kWindow, guess + kWindow);
        if (r <= guess - kWindow && r > -8000)
            r = startRootSearch(e, d, -kInfinity, guess - kWindow);
        else if (r >= guess + kWindow && r < 8000)
            r = startRootSearch(e, d, guess + kWindow, kInfinity);

        const int t1 = now();
        d += depthStep;
        e.elapsedSeconds = t1 - t0;
        nextIterationEnd.store(t1 + 4 * e.elapsedSeconds, std::memory_order_relaxed);

        // Leave the best move as the next history entry, for whoever looks.
        const MoveCode best = e.plyBestMove[rootPly];
        if (e.makeMove(fromOf(best), toOf(best), 3)) e.unmakeMove();

        if (r > kDecisive || r < -kDecisive) break;
        const int limit = deadline.load(std::memory_order_relaxed);
        if ((e.elapsedSeconds >= timeLimit || (limit != 0 && t1 >= limit)) && d > minDepth) break;
        if (e.stopFlag.load(std::memory_order_relaxed) != 0) break;
        // The per-ply arrays hold the game plus a search of bounded depth.
        if (d > kMaxIterationDepth) break;
        prev = last;
        last = r;
    }

    if (e.stopFlag.load(std::memory_order_relaxed) != 0 && (r >= 10001 || r <= -10001)) r = last;

    expectedLine[0] = 0;
    if (r >= -kMateScore && r <= kMateScore) {
        const MoveCode best = e.plyBestMove[rootPly];
        if (!makeGameMove(e, best)) {
            messageHook("Can't Move\n");
        } else if (!canCaptureKing(e) || replaceExposingMove(e)) {
            readExpectedLine(e);
        }
    }
    deadline.store(0, std::memory_order_relaxed);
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
            e.makeMove(fromOf(m), toOf(m), 0);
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
        e.makeMove(fromOf(moves[i]), toOf(moves[i]), 0);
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
        const int made = m.from == kNoSquare ? e.passMove() : e.makeMove(m.from, m.to, 3);
        if (!made) return false;
    }
    return true;
}
