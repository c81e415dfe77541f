// FullSearcher: the full-strength search (engine/full_search.h) as a
// Searcher of the search service.  It keeps its FullSearch -- table, threads'
// state, level -- from one search to the next; the book is consulted as the
// classic search consults it (engine/driver.h) before the search begins.
// Its options: "Hash" (MiB), "Threads", "Level" (1..20).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/full_search.h"
#include "engine/searcher.h"

class XQAI;

class FullSearcher final : public Searcher {
public:
    FullSearcher();
    ~FullSearcher() override;
    SearchOutcome search(const XQ& game, const SearchLimits& limits, SearchSignals& signals,
                         const IterationSink& onIteration) override;
    std::vector<SearcherOption> options() const override;
    bool setOption(const std::string& name, const std::string& value) override;

    FullSearch& full() { return search_; }

private:
    FullSearch search_;
    std::unique_ptr<XQAI> engine_;  // for the book's root list
    std::vector<MoveCode> rootMoves_;
};
