// The full-strength search: its root, the iterations and the search object;
// see full_search.h.  The tree below the root is in full_tree.cpp.
#include "engine/full_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/full_worker.h"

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
