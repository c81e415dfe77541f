// The search driver: think, a move decision with whole-second time control
// (the benchmarks and the move-times tool use it; both programs search
// through the search service, whose classic searcher runs the same
// deepening under a protocol's limits, classic_searcher.h).  It builds the
// root move list, consults the book its caller set on engineState, and
// otherwise deepens iteratively with an aspiration window until the time is
// up, a deadline set by another thread has passed, a score is decisive or a
// stop is requested; then it plays the best root move on the engine and
// reads off the line it expects.  Also: perft with the engine's own
// generators (used by the command-line front end to check them).
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "engine/xqai.h"

// iterative deepening never starts an iteration deeper than this: the
// per-ply arrays hold the longest game plus a search of this depth with its
// extensions.
constexpr int kMaxIterationDepth = 64;

// Searches the engine's current position and makes the chosen move on it.
// Returns the score for the side to move, 1 for a book move; when no move is
// made the engine's ply is unchanged.  minDepth: the search completes at least
// this depth (and at least firstDepth); timeLimit in seconds (9999 while
// thinking on the opponent's time).
int think(XQAI& e, int minDepth, int timeLimit);

// Fills the root list with the generated moves the search may make (in
// generation order, hand-set losing moves removed) and consults the book.
// Returns 1 when it made a book move on the engine.
int prepareRoot(XQAI& e);

// One book candidate: a root move and its weight.
struct BookCandidate {
    MoveCode move;
    int weight;
};

// Builds the root list and gathers the candidates of engineState's book
// into out (at most kMaxMoves); returns their number.
int collectBookCandidates(XQAI& e, BookCandidate* out);

// ---- perft with the engine's generators ----

// The truly legal moves of the side to move (canMove passes and the mover's
// king is not left capturable), in the generators' bucket order.  occupied
// must be current.  Returns their number.
int engineLegalMoves(XQAI& e, MoveCode* out);
// Number of legal move sequences of the given depth (occupied current).
std::uint64_t enginePerft(XQAI& e, int depth);

// Brings e to the current position of game as the engine thread does: copy,
// go to the start, replay every move with validation (a pass as a pass).
// Returns false when a move of the game was refused (e then stands before it).
bool loadGameIntoEngine(XQAI& e, const XQ& game);
