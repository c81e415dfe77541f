// The UCI dialect as Xiangqi engines speak it: ICCS coordinates with ranks 0
// to 9, "w" for red in the clock words, times in milliseconds.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include "frontend/session.h"

namespace {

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

// The words of a UCI go command that take a value, or stand alone.
bool goKeyword(const std::string& w) {
    static const std::set<std::string> kWords = {"ponder", "infinite", "wtime",    "btime",
                                                 "winc",   "binc",     "movestogo", "movetime",
                                                 "depth",  "nodes",    "mate",     "searchmoves"};
    return kWords.count(w) != 0;
}

}  // namespace


bool EngineSession::uciCommand(const std::string& cmd, const std::vector<std::string>& rest) {
    if (cmd == "uci" && rest.empty()) {
        reply("id name Zorvak");
        reply("id author the Zorvak developers");
        reply("option name Ponder type check default false");
        reply("option name OwnBook type check default true");
        reply("option name Book Folder type string default .");
        reply("option name Move Overhead type spin default %d min 0 max 5000",
              static_cast<int>(kDefaultMoveOverheadMs));
        reply("option name Puzzle type check default false");
        announceSearchOptions();
        reply("uciok");
    } else if (cmd == "isready" && rest.empty()) {
        readyCommand();
    } else if (cmd == "ucinewgame" && rest.empty()) {
        finishSearch(false);
        expectedReply_ = 0;
    } else if (cmd == "position") {
        finishSearch(true);
        setPosition(rest);
    } else if (cmd == "go") {
        uciGo(rest);
    } else if (cmd == "setoption") {
        uciOption(rest);
    } else if (cmd == "stop" && rest.empty()) {
        stopSearch();
    } else if (cmd == "ponderhit" && rest.empty()) {
        ponderhitCommand();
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
    int number = 0;
    if (key == "ponder" && flag) {
        ponderOption_ = v == "true";
    } else if (key == "ownbook" && flag) {
        useBook_ = v == "true";
    } else if (key == "puzzle" && flag) {
        puzzle_ = v == "true";
    } else if (key == "book folder") {
        bookFolder_ = value == "." || value == "<empty>" ? "" : value;
    } else if (key == "move overhead" && parseNumber(value, 0, 5000, number)) {
        moveOverheadMs_ = number;
    } else if (key == "style" && setStyle(v)) {
        // The searcher of that style from now on.
    } else if (key == "uci_variant" && v == "xiangqi") {
        // The only variant there is.
    } else if (setSearcherOption(name, value)) {
        // The searcher's own.
    } else {
        reply("info string usage: setoption name Ponder|OwnBook|Puzzle value true|false, "
              "name Book Folder value PATH, name Move Overhead value MS, name Style value STYLE");
    }
}

void EngineSession::uciGo(const std::vector<std::string>& words) {
    SearchLimits limits;
    ClockState clock;
    const int own = game_.ply & 1;
    std::int64_t times[2] = {-1, -1}, increments[2] = {0, 0};
    int number = 0;
    std::int64_t ms = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (readSharedGoWord(words, i, limits)) {
            // ponder, infinite, depth, nodes
        } else if ((w == "wtime" || w == "btime" || w == "winc" || w == "binc") && hasValue &&
                   parseTime(words[i + 1], ms)) {
            const int side = w[0] == 'w' ? 0 : 1;
            (w[1] == 't' ? times : increments)[side] = ms;
            ++i;
        } else if (w == "movestogo" && hasValue && parseNumber(words[i + 1], 0, 100000, number)) {
            clock.movesToGo = number;  // 0: the rest of the game
            ++i;
        } else if (w == "movetime" && hasValue && parseTime(words[i + 1], ms)) {
            clock.moveTimeMs = ms;
            ++i;
        } else if (w == "mate" && hasValue && parseNumber(words[i + 1], 1, 100, number)) {
            limits.mate = number;
            ++i;
        } else if (w == "searchmoves") {
            for (; i + 1 < words.size() && !goKeyword(words[i + 1]); ++i) {
                const MoveCode m = parseIccs(words[i + 1]);
                if (m != 0 && isLegalMove(game_, m))
                    limits.searchMoves.push_back(m);
                else
                    ignoredWord("searchmoves " + words[i + 1]);
            }
        } else {
            ignoredWord(w);
        }
    }
    if (times[own] < 0 && times[1 - own] >= 0) {
        // Only the other side's clock: the best guess at ours.
        reply("info string go gives no time for the side to move: planned on the other clock");
        times[own] = times[1 - own];
        increments[own] = increments[1 - own];
    }
    clock.timeLeftMs = times[own];
    clock.incrementMs = increments[own];
    const bool timed = clock.moveTimeMs >= 0 || clock.timeLeftMs >= 0;
    // A mate search ends with the depth that holds the mate.
    if (limits.mate > 0 && limits.depth == 0) limits.depth = std::min(kMaxGoDepth, 2 * limits.mate + 2);
    // Nothing that ends the search: it runs until stopped.
    if (!timed && limits.nodes == 0 && limits.depth == 0 && !limits.ponder) limits.infinite = true;
    if (clock.moveTimeMs == 0 || (clock.moveTimeMs < 0 && clock.timeLeftMs == 0))
        reply("info string no time left on the clock: moving at once");
    goCommand(limits, timed ? &clock : nullptr);
}
