// ClassicSearcher: the XQAI search (think's iterative deepening over the
// alpha-beta search of engine/search.h) as a Searcher.  It keeps its own
// engine object, brought to the game before each search; the search state
// of engine/state.h is the process's one, so one classic search runs at a
// time in a process.
#pragma once

#include <functional>
#include <memory>

#include "engine/searcher.h"

class XQAI;

// The same search under a protocol's limits, watched inside the search
// every thousand nodes or so (engine/searcher.h): a depth limit of N
// searches N plies (depths 1 and 2 in one root search, 3 and 4 in full,
// then the aspiration iterations), and with no limit reached the tree is
// the one think searches.  The engine is left with the move made; the
// outcome's mate scores count from the searched position.
SearchOutcome searchWithin(XQAI& e, const SearchLimits& limits, SearchSignals& signals,
                           const std::function<void(const SearchIteration&)>& onIteration);
// A score of an outcome as think gives it: mate scores counted from the
// start of the game, whose position at rootPly was searched.
int legacyScore(int score, int rootPly);

class ClassicSearcher final : public Searcher {
public:
    ClassicSearcher();
    ~ClassicSearcher() override;
    SearchOutcome search(const XQ& game, const SearchLimits& limits, SearchSignals& signals,
                         const IterationSink& onIteration) override;

private:
    std::unique_ptr<XQAI> engine_;
};
