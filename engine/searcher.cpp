// The words every searcher shares; see searcher.h.
#include "engine/searcher.h"

#include <algorithm>

int mateMoves(int score) {
    if (score <= kMateThreshold && score >= -kMateThreshold) return 0;
    // The king is taken at ply kMateValue - |score| from the root: after the
    // mating side's moves and the replies between them.
    const int plies = kMateValue - (score < 0 ? -score : score);
    const int moves = std::max(1, (plies - 1) / 2);
    return score < 0 ? -moves : moves;
}
