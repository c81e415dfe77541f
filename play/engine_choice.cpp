// The window's engine choice; see engine_choice.h.
#include "play/engine_choice.h"

#include <string>

#include "engine/search_styles.h"

EngineChoice& windowEngineChoice() {
    static EngineChoice choice;
    return choice;
}

SearchLimits choiceSearchLimits(const SearchJob& job, const EngineSettings& choice) {
    SearchLimits limits = windowSearchLimits(job);
    if (choice.style == "classic") return limits;
    limits.depth = 0;
    limits.leastDepth = 1;
    return limits;
}

void useChosenSearcher(SearchService& service, EngineSettings& inUse, const EngineSettings& wanted,
                       SpareSearcher* spare) {
    if (wanted == inUse) return;
    if (wanted.style != inUse.style) {
        std::unique_ptr<Searcher> searcher;
        if (spare && spare->searcher && spare->settings.style == wanted.style)
            searcher = std::move(spare->searcher);
        else
            searcher = makeSearcher(wanted.style);
        if (!searcher) return;  // a name no style has: the searcher stays
        std::unique_ptr<Searcher> old = service.setSearcher(std::move(searcher));
        if (spare) {
            spare->searcher = std::move(old);
            spare->settings = inUse;
        }
    }
    // The classic search has no level; the option is refused there.
    service.searcher().setOption("Level", std::to_string(wanted.level));
    inUse = wanted;
}
