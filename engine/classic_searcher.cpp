// The classic search behind the Searcher interface; see classic_searcher.h.
#include "engine/classic_searcher.h"

#include "engine/driver.h"
#include "engine/xqai.h"

ClassicSearcher::ClassicSearcher() : engine_(new XQAI) {}
ClassicSearcher::~ClassicSearcher() = default;

SearchOutcome ClassicSearcher::search(const XQ& game, const SearchLimits& limits,
                                      SearchSignals& signals, const IterationSink& onIteration) {
    XQAI& e = *engine_;
    // A game that cannot be replayed leaves the choice to the caller's
    // fallback (no move).
    if (!loadGameIntoEngine(e, game)) return SearchOutcome{};
    return searchWithin(e, limits, signals, onIteration);
}
