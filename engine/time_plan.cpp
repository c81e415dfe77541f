// The budget: a share of the time left plus most of the increment, less the
// move overhead, capped so that no move takes more than a fraction of the
// clock and a reserve stays for the moves still to come.
#include "engine/time_plan.h"

#include <algorithm>

namespace {

// The shortest hard limit: the search still finishes its first iterations'
// thousand nodes, so the move is a searched one.
constexpr std::int64_t kLeastMs = 1;
// Below this many overheads on the clock, every move is answered at once.
constexpr int kNearlyOutOverheads = 4;

}  // namespace

TimePlan planMove(const ClockState& clock, std::int64_t overheadMs) {
    TimePlan plan;
    const std::int64_t overhead = std::max<std::int64_t>(0, overheadMs);
    if (clock.moveTimeMs >= 0) {
        // A fixed time is best spent whole: the last, unfinished iteration
        // still improves the move, the saved time is worth nothing.
        const std::int64_t limit = std::max(kLeastMs, clock.moveTimeMs - overhead);
        plan.softMs = plan.hardMs = std::min(limit, clock.moveTimeMs);
        return plan;
    }
    if (clock.timeLeftMs < 0) return plan;

    const std::int64_t left = std::max<std::int64_t>(0, clock.timeLeftMs);
    const int movesToGo = clock.movesToGo > 0 ? clock.movesToGo : kDefaultMovesToGo;
    if (left <= kNearlyOutOverheads * overhead) {
        // Nearly out: the move the first iterations find, at once.
        plan.softMs = 0;
        plan.hardMs = kLeastMs;
        return plan;
    }
    // The reserve: an overhead for each of the next moves (up to ten), so a
    // run of answers on a slow machine cannot empty the clock.
    const std::int64_t reserve = std::min<std::int64_t>(left / 4, overhead * std::min(movesToGo, 10));
    const std::int64_t usable = left - reserve;
    // The increment comes back after the move, so most of it can be spent,
    // but never more than the clock holds.
    const std::int64_t increment = std::min(clock.incrementMs, usable) * 3 / 4;
    const std::int64_t target = usable / (movesToGo + 1) + increment;
    // The last move before a control may use most of what is left; otherwise
    // no move takes more than a third of the clock.
    const std::int64_t cap = movesToGo == 1 ? usable * 9 / 10 : usable / 3 + increment / 2;
    const std::int64_t budget = std::min(cap, std::min(usable, target * 3));
    plan.hardMs = std::max(kLeastMs, budget - overhead);
    // An iteration takes about three times the one before it: once half the
    // target has gone, the next one would end well past it.
    plan.softMs = std::min(plan.hardMs, target / 2);
    return plan;
}
