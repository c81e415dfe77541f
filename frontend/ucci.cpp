// The UCCI dialect, and the setoption words the plain commands share with it.
// Times are seconds unless "usemillisec" is on.
#include <cstdint>

#include "frontend/session.h"
#include "engine/search.h"
#include "position/legal.h"

namespace {

const char kGoUsage[] =
    "info string usage: go depth N | go nodes N | go infinite | go [ponder] time T "
    "[movestogo N | increment I] [opptime T [oppmovestogo N | oppincrement I]]";

bool parseFlag(const std::string& text, bool& value) {
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

}  // namespace

bool parseCount(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    value = v;
    return true;
}

bool EngineSession::ucciCommand(const std::string& cmd, const std::vector<std::string>& rest) {
    if (cmd == "ucci" && rest.empty()) {
        reply("id name Zorvak");
        reply("id author the Zorvak developers");
        reply("option usemillisec type check default false");
        reply("option ponder type check default false");
        reply("option puzzle type check default false");
        reply("option usebook type check default true");
        reply("option newgame type button");
        reply("ucciok");
    } else if (cmd == "isready" && rest.empty()) {
        reply("readyok");
    } else if (cmd == "position") {
        finishSearch(true);
        if (setPosition(rest)) banned_.clear();
    } else if (cmd == "banmoves") {
        ucciBanMoves(rest);
    } else if (cmd == "go") {
        ucciGo(rest);
    } else if (cmd == "setoption") {
        ucciOption(rest);
    } else if (cmd == "stop" && rest.empty()) {
        search_.stop();
    } else if (cmd == "ponderhit") {
        search_.ponderhit();
        announcePlan();
    } else {
        return false;
    }
    return true;
}

void EngineSession::ucciOption(const std::vector<std::string>& words) {
    bool value = false;
    if (words.size() == 1 && words[0] == "newgame") {
        finishSearch(false);
        banned_.clear();
        return;
    }
    if (words.size() == 2 && parseFlag(words[1], value)) {
        if (words[0] == "puzzle") {
            setPuzzle(value);
            return;
        }
        if (words[0] == "usebook") {
            setBook(value);
            return;
        }
        if (words[0] == "ponder") {
            ponderOption_ = value;
            return;
        }
        if (words[0] == "usemillisec") {
            useMillisec_ = value;
            return;
        }
    }
    reply("info string usage: setoption puzzle|usebook|ponder|usemillisec true|false, "
          "or setoption newgame");
}

void EngineSession::ucciBanMoves(const std::vector<std::string>& words) {
    XQ position = game_;
    MoveCode legal[kMaxLegalMoves];
    const int n = generateLegalMoves(position, legal);
    std::vector<MoveCode> banned;
    for (const std::string& w : words) {
        const MoveCode m = parseIccs(w);
        bool found = false;
        for (int i = 0; i < n && !found; ++i) found = legal[i] == m;
        if (m == 0 || !found) {
            reply("info string illegal move %s", printable(w).c_str());
            return;
        }
        banned.push_back(m);
    }
    finishSearch(true);
    banned_ = banned;
}

void EngineSession::ucciGo(const std::vector<std::string>& words) {
    SearchLimits limits;
    std::size_t i = 0;
    if (i < words.size() && words[i] == "ponder") {
        limits.ponder = true;
        ++i;
    }
    const std::int64_t unit = useMillisec_ ? 1 : 1000;
    bool ok = i < words.size();
    int number = 0;
    std::uint64_t count = 0;
    if (!ok) {
    } else if (words[i] == "depth") {
        ok = i + 2 == words.size() && parseNumber(words[i + 1], 1, kMaxGoDepth, number);
        limits.depth = number;
    } else if (words[i] == "nodes") {
        ok = i + 2 == words.size() && parseCount(words[i + 1], count) && count > 0;
        limits.maxNodes = count;
    } else if (words[i] == "infinite") {
        ok = i + 1 == words.size();
        limits.infinite = true;
    } else if (words[i] == "time") {
        ok = i + 1 < words.size() && parseNumber(words[i + 1], 0, 999999999, number);
        limits.clock.timeLeftMs = number * unit;
        // The opponent's clock is accepted and not used.
        bool seenMoves = false, seenOpponent = false;
        for (i += 2; ok && i < words.size(); i += 2) {
            const std::string& key = words[i];
            ok = i + 1 < words.size() && parseNumber(words[i + 1], 0, 999999999, number);
            if (!ok) break;
            if ((key == "movestogo" || key == "increment") && !seenMoves && !seenOpponent) {
                seenMoves = true;
                if (key == "movestogo")
                    limits.clock.movesToGo = number;
                else
                    limits.clock.incrementMs = number * unit;
            } else if (key == "opptime" && !seenOpponent) {
                seenOpponent = true;
            } else if ((key == "oppmovestogo" || key == "oppincrement") && seenOpponent) {
                seenOpponent = true;
            } else {
                ok = false;
            }
        }
        if (ok && limits.clock.timeLeftMs == 0)
            reply("info string no time left on the clock: moving at once");
    } else {
        ok = false;
    }
    if (!ok) {
        reply("%s", kGoUsage);
        return;
    }
    finishSearch(true);
    purpose_ = Purpose::Move;
    startSearch(game_, limits);
}
