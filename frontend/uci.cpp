// The UCI dialect as Xiangqi engines speak it: ICCS coordinates with ranks 0
// to 9, "w" for red in the clock words, times in milliseconds.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "frontend/session.h"
#include "engine/search.h"

namespace {

const char kGoUsage[] =
    "info string usage: go [ponder] [wtime T] [btime T] [winc I] [binc I] [movestogo N] "
    "[movetime T] [depth N] [nodes N] [infinite]";

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A time, which some programs send negative once a clock has run out.
bool parseTime(const std::string& text, std::int64_t& ms) {
    std::uint64_t v = 0;
    if (!text.empty() && text[0] == '-' && parseCount(text.substr(1), v)) {
        ms = 0;
        return true;
    }
    if (!parseCount(text, v) || v > 1000000000000ULL) return false;
    ms = static_cast<std::int64_t>(v);
    return true;
}

}  // namespace

bool EngineSession::uciCommand(const std::string& cmd, const std::vector<std::string>& rest) {
    if (cmd == "uci" && rest.empty()) {
        reply("id name Zorvak");
        reply("id author the Zorvak developers");
        reply("option name Ponder type check default false");
        reply("option name OwnBook type check default true");
        reply("option name Puzzle type check default false");
        reply("uciok");
    } else if (cmd == "isready" && rest.empty()) {
        reply("readyok");
    } else if (cmd == "ucinewgame" && rest.empty()) {
        finishSearch(false);
    } else if (cmd == "position") {
        finishSearch(true);
        setPosition(rest);
    } else if (cmd == "go") {
        uciGo(rest);
    } else if (cmd == "setoption") {
        uciOption(rest);
    } else if (cmd == "stop" && rest.empty()) {
        search_.stop();
    } else if (cmd == "ponderhit" && rest.empty()) {
        search_.ponderhit();
        announcePlan();
    } else if (cmd == "debug" || cmd == "register") {
        // Nothing to switch on or to register.
    } else {
        return false;
    }
    return true;
}

void EngineSession::uciOption(const std::vector<std::string>& words) {
    // setoption name NAME [value VALUE]; names may hold spaces.
    std::string name, value;
    std::size_t i = 0;
    if (i < words.size() && words[i] == "name") ++i;
    else i = words.size() + 1;
    for (; i < words.size() && words[i] != "value"; ++i) name += (name.empty() ? "" : " ") + words[i];
    for (++i; i < words.size(); ++i) value += (value.empty() ? "" : " ") + words[i];
    const std::string key = lower(name), v = lower(value);
    const bool flag = v == "true" || v == "false";
    if (key == "ponder" && flag) {
        ponderOption_ = v == "true";
    } else if (key == "ownbook" && flag) {
        setBook(v == "true");
    } else if (key == "puzzle" && flag) {
        setPuzzle(v == "true");
    } else if (key == "uci_variant" && v == "xiangqi") {
        // The only variant there is.
    } else {
        reply("info string usage: setoption name Ponder|OwnBook|Puzzle value true|false");
    }
}

void EngineSession::uciGo(const std::vector<std::string>& words) {
    SearchLimits limits;
    const bool redToMove = (game_.ply & 1) == 0;
    std::int64_t times[2] = {-1, -1}, increments[2] = {0, 0};
    bool timed = false, ok = true;
    int number = 0;
    std::uint64_t count = 0;
    std::int64_t ms = 0;
    for (std::size_t i = 0; ok && i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (w == "ponder") {
            limits.ponder = true;
        } else if (w == "infinite") {
            limits.infinite = true;
        } else if ((w == "wtime" || w == "btime" || w == "winc" || w == "binc") && hasValue &&
                   parseTime(words[++i], ms)) {
            const int side = w[0] == 'w' ? 0 : 1;
            (w[1] == 't' ? times : increments)[side] = ms;
            timed = timed || w[1] == 't';
        } else if (w == "movestogo" && hasValue && parseNumber(words[++i], 1, 100000, number)) {
            limits.clock.movesToGo = number;
        } else if (w == "movetime" && hasValue && parseTime(words[++i], ms)) {
            limits.clock.moveTimeMs = ms;
            timed = true;
        } else if (w == "depth" && hasValue && parseNumber(words[++i], 1, kMaxGoDepth, number)) {
            limits.maxDepth = number;
        } else if (w == "nodes" && hasValue && parseCount(words[++i], count) && count > 0) {
            limits.maxNodes = count;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        reply("%s", kGoUsage);
        return;
    }
    const int own = redToMove ? 0 : 1;
    limits.clock.timeLeftMs = times[own];
    limits.clock.incrementMs = increments[own];
    if (limits.clock.moveTimeMs < 0 && times[own] < 0 && timed) {
        reply("info string go gives no time for the side to move");
        return;
    }
    // Only a depth: searched as "go depth" always was.
    if (!timed && limits.maxNodes == 0 && !limits.infinite && !limits.ponder && limits.maxDepth > 0) {
        limits.depth = limits.maxDepth;
        limits.maxDepth = 0;
    }
    // Nothing that ends the search: it runs until stopped.
    if (!timed && limits.maxNodes == 0 && limits.maxDepth == 0 && limits.depth == 0 &&
        !limits.ponder)
        limits.infinite = true;
    if ((limits.clock.moveTimeMs == 0) || (limits.clock.moveTimeMs < 0 && times[own] == 0))
        reply("info string no time left on the clock: moving at once");
    finishSearch(true);
    purpose_ = Purpose::Move;
    startSearch(game_, limits);
}
