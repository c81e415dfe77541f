// The budget: a share of the time left plus most of the increment, capped so
// that a single move never takes more than a fraction of the clock.
#include "frontend/time_plan.h"

#include <algorithm>

namespace {

// Time kept back on every move for the reply to travel and be read: pipes,
// scheduling, the other program's own bookkeeping.  On a busy machine that
// alone can take ten milliseconds or more, so short moves keep back a
// larger share.
std::int64_t transitMs(std::int64_t available) {
    const std::int64_t share = std::max(available / 10, std::min<std::int64_t>(available / 4, 20));
    return std::min<std::int64_t>(50, share);
}

}  // namespace

TimePlan planMove(const ClockState& clock) {
    TimePlan plan;
    if (clock.moveTimeMs >= 0) {
        const std::int64_t limit = std::max<std::int64_t>(0, clock.moveTimeMs - transitMs(clock.moveTimeMs));
        // A fixed time is best spent whole: the last, unfinished iteration
        // still improves the move, the saved time is worth nothing.
        plan.softMs = limit;
        plan.hardMs = limit;
        return plan;
    }
    if (clock.timeLeftMs < 0) return plan;

    const std::int64_t left = std::max<std::int64_t>(0, clock.timeLeftMs);
    const std::int64_t usable = std::max<std::int64_t>(0, left - transitMs(left));
    const int movesToGo = clock.movesToGo > 0 ? clock.movesToGo : kDefaultMovesToGo;
    // The increment comes back after the move, so most of it can be spent,
    // but never more than the clock holds.
    const std::int64_t increment = std::min(clock.incrementMs, usable) * 3 / 4;
    const std::int64_t target = usable / (movesToGo + 1) + increment;
    // The last move before a control may use most of what is left; otherwise
    // no move takes more than a third of the clock, so a run of long
    // iterations cannot empty it.
    const std::int64_t cap = movesToGo == 1 ? usable * 9 / 10 : usable / 3 + increment / 2;
    plan.hardMs = std::min(cap, std::min(usable, target * 3));
    // An iteration takes about three times the one before it: once half the
    // target has gone, the next one would end well past it.
    plan.softMs = std::min(plan.hardMs, target / 2);
    return plan;
}
