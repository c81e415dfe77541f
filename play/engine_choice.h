// The window's engine choice (the "&Zorvak" menu's style and level for each
// side, kept in "engine.sav") and what it makes of the window's searches:
// which searcher the search service runs and the limits of each search.  The
// choice is the main thread's; a search already running keeps what it
// started with.
#pragma once

#include "engine/search_service.h"
#include "play/search_job.h"
#include "records/engine_settings.h"

using engine_settings::EngineChoice;
using engine_settings::EngineSettings;

// The choice in force for the window's next search (main thread only); a
// search for a side's move, or a hint or analysis with that side to move,
// plays by that side's settings.
EngineChoice& windowEngineChoice();

// The limits of a job under a choice.  The classic style keeps the window's
// limits exactly (windowSearchLimits).  The full style reaches any depth in
// the time it is given, so the depth setting does not bind it: no new
// iteration after the time setting, the engine's own move stopped at twice
// it, and only the first iteration completed whatever the time.
SearchLimits choiceSearchLimits(const SearchJob& job, const EngineSettings& choice);

// A searcher kept aside while the other style plays, with the settings it
// has: a game between the two styles swaps the two instead of making a new
// searcher, and its table, at every move.
struct SpareSearcher {
    std::unique_ptr<Searcher> searcher;
    EngineSettings settings;
};

// Brings the service's searcher to the choice wanted, making a new one only
// when the style changes and the spare (if any) is not of that style; the
// searcher taken out goes to the spare.  inUse is what the service has now
// and becomes the choice.  Not while the service searches.
void useChosenSearcher(SearchService& service, EngineSettings& inUse, const EngineSettings& wanted,
                       SpareSearcher* spare = nullptr);
