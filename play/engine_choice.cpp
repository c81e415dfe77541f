// The window's engine choice; see engine_choice.h.
#include "play/engine_choice.h"

#include <string>

#include "engine/search_styles.h"

EngineSettings& windowEngineChoice() {
    static EngineSettings choice;
    return choice;
}

SearchLimits choiceSearchLimits(const SearchJob& job, const EngineSettings& choice) {
    SearchLimits limits = windowSearchLimits(job);
    if (choice.style == "classic") return limits;
    limits.depth = 0;
    limits.leastDepth = 1;
    return limits;
}

void useChosenSearcher(SearchService& service, EngineSettings& inUse, const EngineSettings& wanted) {
    if (wanted == inUse) return;
    if (wanted.style != inUse.style) {
        std::unique_ptr<Searcher> searcher = makeSearcher(wanted.style);
        if (!searcher) return;  // a name no style has: the searcher stays
        service.setSearcher(std::move(searcher));
    }
    // The classic search has no level; the option is refused there.
    service.searcher().setOption("Level", std::to_string(wanted.level));
    inUse = wanted;
}
