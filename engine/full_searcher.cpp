// The full-strength search behind the Searcher interface; see full_searcher.h.
#include "engine/full_searcher.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "engine/driver.h"
#include "engine/state.h"
#include "engine/xqai.h"

namespace {

// The full search counts a mate to the position without a move; the
// interface counts it to the capture of the king, two plies later.
int interfaceScore(int score) {
    if (score > kMateThreshold) return score - 2;
    if (score < -kMateThreshold) return score + 2;
    return score;
}

// A whole decimal number of at most nine digits within [low, high].
bool parseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

FullSearcher::FullSearcher() : engine_(new XQAI) { rootMoves_.reserve(kMaxMoves); }
FullSearcher::~FullSearcher() = default;

std::vector<SearcherOption> FullSearcher::options() const {
    return {{"Level", kFullLowestLevel, kFullTopLevel, kFullTopLevel},
            {"Hash", 1, FullTable::kMaxMegabytes, FullTable::kDefaultMegabytes},
            {"Threads", 1, FullSearch::kMaxThreads, 1}};
}

bool FullSearcher::setOption(const std::string& name, const std::string& value) {
    int v = 0;
    if (strcasecmp(name.c_str(), "Hash") == 0) {
        return parseInt(value, 1, FullTable::kMaxMegabytes, v) && search_.setHashMegabytes(v);
    }
    if (strcasecmp(name.c_str(), "Threads") == 0) {
        if (!parseInt(value, 1, FullSearch::kMaxThreads, v)) return false;
        search_.setThreads(v);
        return true;
    }
    if (strcasecmp(name.c_str(), "Level") == 0) {
        if (!parseInt(value, kFullLowestLevel, kFullTopLevel, v)) return false;
        search_.setLevel(v);
        return true;
    }
    return false;
}

SearchOutcome FullSearcher::search(const XQ& game, const SearchLimits& limits,
                                   SearchSignals& signals, const IterationSink& onIteration) {
    SearchOutcome out;
    XQAI& e = *engine_;
    if (!loadGameIntoEngine(e, game)) return out;
    e.rebuildOccupied();
    // The root list as the classic search builds it: the banned and left-out
    // moves and those the book marks as lost are not in it; a book move ends
    // the decision here.
    EngineState& state = engineState;
    state.setBook(limits.book);
    state.bannedRootMoves = limits.bannedMoves.data();
    state.bannedRootMoveCount = static_cast<int>(limits.bannedMoves.size());
    state.onlyRootMoves = limits.searchMoves.data();
    state.onlyRootMoveCount = static_cast<int>(limits.searchMoves.size());
    const int rootPly = e.ply;
    const bool book = prepareRoot(e) != 0;
    rootMoves_.clear();
    for (int i = 0; i < state.rootMoveCount; ++i) rootMoves_.push_back(state.rootMoves[i].move);
    state.setBook(nullptr);
    state.bannedRootMoves = nullptr;
    state.bannedRootMoveCount = 0;
    state.onlyRootMoves = nullptr;
    state.onlyRootMoveCount = 0;
    if (book) {
        out.book = true;
        out.move = moveCode(e.history[rootPly]);
        return out;
    }

    FullLimits l;
    l.depth = limits.depth;
    l.leastDepth = limits.leastDepth;
    l.nodes = limits.nodes;
    l.mateMoves = limits.mate;
    l.onlyMoves = rootMoves_.data();
    l.onlyCount = static_cast<int>(rootMoves_.size());
    l.softWatch = &signals.softMs;
    l.hardWatch = &signals.hardMs;
    l.stopWatch = &signals.stop;
    l.start = signals.start;
    l.depthOut = &signals.depth;
    std::int64_t lastMs = 0;
    const FullResult r = search_.search(game, l, [&](const FullReport& report) {
        signals.nodes.store(report.nodes, std::memory_order_relaxed);
        // Each iteration takes about twice the one before.
        const std::int64_t took = report.milliseconds - lastMs;
        lastMs = report.milliseconds;
        signals.nextIterationEndMs.store(report.milliseconds + 2 * took + 1,
                                         std::memory_order_relaxed);
        if (onIteration)
            onIteration({report.depth, interfaceScore(report.score), report.nodes,
                         report.milliseconds, report.pv});
    });
    out.move = r.move;
    out.score = interfaceScore(r.report.score);
    out.depth = r.report.depth;
    out.nodes = r.report.nodes;
    out.milliseconds = r.report.milliseconds;
    for (int i = 0; i < 7 && r.report.pv[i] != 0 && r.report.pv[i + 1] != 0; ++i)
        out.line[i] = r.report.pv[i + 1];
    return out;
}
