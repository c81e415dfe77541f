// The window's engine choice (the "&Zorvak" menu's style and level, kept in
// "engine.sav") and what it makes of the window's searches: which searcher
// the search service runs and the limits of each search.  The choice is the
// main thread's; a search already running keeps what it started with.
#pragma once

#include "engine/search_service.h"
#include "play/search_job.h"
#include "records/engine_settings.h"

using engine_settings::EngineSettings;

// The choice in force for the window's next search (main thread only).
EngineSettings& windowEngineChoice();

// The limits of a job under a choice.  The classic style keeps the window's
// limits exactly (windowSearchLimits).  The full style reaches any depth in
// the time it is given, so the depth setting does not bind it: no new
// iteration after the time setting, the engine's own move stopped at twice
// it, and only the first iteration completed whatever the time.
SearchLimits choiceSearchLimits(const SearchJob& job, const EngineSettings& choice);

// Brings the service's searcher to the choice wanted, making a new one only
// when the style changes; inUse is what the service has now and becomes the
// choice.  Not while the service searches.
void useChosenSearcher(SearchService& service, EngineSettings& inUse, const EngineSettings& wanted);
