// Counters of the learning base as the base itself fills them: total is the
// sum of the three stored counters, the -1 of a hand-set verdict included,
// kept at the 32-bit limits.
#pragma once

#include <string>

#include "records/learning_base.h"

inline LearningStats stats(int wins, int losses, int draws) {
    return LearningStats{wins, losses, draws,
                         saturatedCount(static_cast<std::int64_t>(wins) + losses + draws)};
}

// Stores in the learning base named base a hand-set verdict that the side to
// move of position has lost: the book then plays the move that led there.
inline bool markLostByHand(const std::string& base, const XQ& position) {
    LearningBase lb;
    if (lb.open(base.c_str()) != 1) return false;
    const bool stored = lb.store(position, stats(0, 5, -1)) == 1;
    lb.close();
    return stored;
}
