// The clock model and the PGN form of a time control; see game_clock.h.
#include "gui/game_clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Seconds as PGN writes them: whole where they are whole, else to the
// millisecond without trailing zeros.
std::string secondsText(std::int64_t ms) {
    char text[32];
    if (ms % 1000 == 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ms / 1000));
        return text;
    }
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    return s;
}

// A number of seconds (digits, at most one point) as milliseconds; false for
// anything else, or more than a year.
bool readSeconds(const std::string& text, std::int64_t& ms) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return false;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), nullptr);
    if (errno != 0 || seconds > 366.0 * 24 * 3600) return false;
    ms = static_cast<std::int64_t>(std::llround(seconds * 1000));
    return true;
}

std::string minutesText(std::int64_t ms) {
    char text[32];
    if (ms % 60000 == 0)
        std::snprintf(text, sizeof text, "%lld min", static_cast<long long>(ms / 60000));
    else
        std::snprintf(text, sizeof text, "%s s", secondsText(ms).c_str());
    return text;
}

}  // namespace

std::string timeControlText(const TimeControl& tc) {
    if (!tc.on()) return "";
    if (tc.periodMoves > 0) return std::to_string(tc.periodMoves) + "/" + secondsText(tc.baseMs);
    if (tc.incrementMs > 0) return secondsText(tc.baseMs) + "+" + secondsText(tc.incrementMs);
    return secondsText(tc.baseMs);
}

bool parseTimeControl(const std::string& text, TimeControl& tc) {
    TimeControl read;
    std::string rest = text;
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        const std::string moves = rest.substr(0, slash);
        if (moves.empty() || moves.size() > 4 ||
            moves.find_first_not_of("0123456789") != std::string::npos)
            return false;
        read.periodMoves = std::atoi(moves.c_str());
        if (read.periodMoves <= 0) return false;
        rest = rest.substr(slash + 1);
    }
    const std::size_t plus = rest.find('+');
    if (plus != std::string::npos) {
        // An increment goes with a time for the whole game only.
        if (read.periodMoves > 0 || !readSeconds(rest.substr(plus + 1), read.incrementMs))
            return false;
        rest = rest.substr(0, plus);
    }
    if (!readSeconds(rest, read.baseMs) || read.baseMs <= 0) return false;
    tc = read;
    return true;
}

bool timeControlFromFields(const std::string& minutes, const std::string& incrementSeconds,
                           const std::string& periodMoves, TimeControl& tc, std::string& why) {
    const auto trim = [](const std::string& t) {
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    const std::string m = trim(minutes), inc = trim(incrementSeconds), moves = trim(periodMoves);
    TimeControl read;
    std::int64_t minuteMs = 0;
    if (!m.empty() && !readSeconds(m, minuteMs)) {
        why = "the minutes are no number";
        return false;
    }
    read.baseMs = minuteMs * 60;
    if (!inc.empty() && !readSeconds(inc, read.incrementMs)) {
        why = "the increment is no number of seconds";
        return false;
    }
    if (!moves.empty() &&
        (moves.size() > 4 || moves.find_first_not_of("0123456789") != std::string::npos)) {
        why = "the moves are no whole number";
        return false;
    }
    read.periodMoves = moves.empty() ? 0 : std::atoi(moves.c_str());
    if (!read.on()) {
        tc = TimeControl();
        return true;
    }
    if (read.periodMoves > 0 && read.incrementMs > 0) {
        why = "an increment goes with a time for the whole game, not with moves in minutes";
        return false;
    }
    tc = read;
    return true;
}

std::string describeTimeControl(const TimeControl& tc) {
    if (!tc.on()) return "no clock";
    if (tc.periodMoves > 0)
        return std::to_string(tc.periodMoves) + " moves in " + minutesText(tc.baseMs);
    if (tc.incrementMs > 0)
        return minutesText(tc.baseMs) + " + " + secondsText(tc.incrementMs) + " s";
    return minutesText(tc.baseMs);
}

std::string clockText(std::int64_t ms) {
    ms = std::max<std::int64_t>(0, ms);
    char text[32];
    const long long s = ms / 1000;
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else if (ms < 10000)
        std::snprintf(text, sizeof text, "0:%02lld.%lld", s,
                      static_cast<long long>(ms % 1000 / 100));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

void GameClock::reset(const TimeControl& tc) {
    control_ = tc;
    left_[0] = left_[1] = tc.baseMs;
    movesInPeriod_[0] = movesInPeriod_[1] = 0;
    running_ = -1;
    fallen_ = -1;
}

void GameClock::charge(std::int64_t nowMs) {
    if (running_ < 0) return;
    left_[running_] -= std::max<std::int64_t>(0, nowMs - since_);
    since_ = nowMs;
}

void GameClock::start(int side, std::int64_t nowMs) {
    if (fallen_ >= 0 || side < 0 || side > 1 || !control_.on()) return;
    if (running_ == side) return;
    charge(nowMs);
    running_ = side;
    since_ = nowMs;
}

void GameClock::stop(std::int64_t nowMs) {
    charge(nowMs);
    running_ = -1;
}

void GameClock::moveMade(int side, std::int64_t nowMs) {
    if (fallen_ >= 0 || side < 0 || side > 1 || !control_.on()) return;
    if (running_ == side) charge(nowMs);
    running_ = -1;
    if (left_[side] <= 0) {
        fallen_ = side;
        return;
    }
    left_[side] += control_.incrementMs;
    if (control_.periodMoves > 0 && ++movesInPeriod_[side] == control_.periodMoves) {
        movesInPeriod_[side] = 0;
        left_[side] += control_.baseMs;
    }
    start(side ^ 1, nowMs);
}

std::int64_t GameClock::leftMs(int side, std::int64_t nowMs) const {
    if (side < 0 || side > 1) return 0;
    std::int64_t left = left_[side];
    if (running_ == side) left -= std::max<std::int64_t>(0, nowMs - since_);
    return left;
}

int GameClock::movesToGo(int side) const {
    if (control_.periodMoves <= 0 || side < 0 || side > 1) return 0;
    return control_.periodMoves - movesInPeriod_[side];
}

int GameClock::checkFlag(std::int64_t nowMs) {
    if (fallen_ < 0 && running_ >= 0 && leftMs(running_, nowMs) <= 0) {
        const int side = running_;
        stop(nowMs);
        fallen_ = side;
    }
    return fallen_;
}
