// Counters of the learning base as the base itself fills them: total is the
// sum of the three stored counters, the -1 of a hand-set verdict included,
// kept at the 32-bit limits.
#pragma once

#include "records/learning_base.h"

inline LearningStats stats(int wins, int losses, int draws) {
    return LearningStats{wins, losses, draws,
                         saturatedCount(static_cast<std::int64_t>(wins) + losses + draws)};
}
