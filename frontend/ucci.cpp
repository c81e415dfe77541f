// The UCCI dialect, and the setoption words the plain commands share with it.
// Times are seconds unless "usemillisec" is on.
#include <cstdint>

#include "frontend/session.h"
#include "position/legal.h"

namespace {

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
        reply("option bookfolder type string default .");
        reply("option moveoverhead type spin min 0 max 5000 default %d",
              static_cast<int>(kDefaultMoveOverheadMs));
        announceSearchOptions();
        reply("option newgame type button");
        reply("ucciok");
    } else if (cmd == "isready" && rest.empty()) {
        readyCommand();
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
        stopSearch();
    } else if (cmd == "ponderhit") {
        ponderhitCommand();
    } else {
        return false;
    }
    return true;
}

void EngineSession::ucciOption(const std::vector<std::string>& words) {
    bool value = false;
    int number = 0;
    if (words.size() == 1 && words[0] == "newgame") {
        finishSearch(false);
        banned_.clear();
        expectedReply_ = 0;
        return;
    }
    if (words.size() == 2 && parseFlag(words[1], value)) {
        if (words[0] == "puzzle") {
            puzzle_ = value;
            return;
        }
        if (words[0] == "usebook") {
            useBook_ = value;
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
    if (words.size() == 2 && words[0] == "moveoverhead" && parseNumber(words[1], 0, 5000, number)) {
        moveOverheadMs_ = number;
        return;
    }
    if (words.size() >= 1 && words[0] == "bookfolder") {
        std::string folder;
        for (std::size_t i = 1; i < words.size(); ++i) folder += (i > 1 ? " " : "") + words[i];
        bookFolder_ = folder == "." ? "" : folder;
        return;
    }
    if (words.size() == 2 && words[0] == "style" && setStyle(words[1])) return;
    if (words.size() == 2 && setSearcherOption(words[0], words[1])) return;
    reply("info string usage: setoption puzzle|usebook|ponder|usemillisec true|false, "
          "setoption moveoverhead MS, setoption bookfolder PATH, setoption style STYLE, or setoption "
          "newgame");
}

void EngineSession::ucciBanMoves(const std::vector<std::string>& words) {
    std::vector<MoveCode> banned;
    for (const std::string& w : words) {
        const MoveCode m = parseIccs(w);
        if (m == 0 || !isLegalMove(game_, m)) {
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
    ClockState clock;
    const std::int64_t unit = useMillisec_ ? 1 : 1000;
    int number = 0;
    bool opponent = false;  // the words after opptime are the other side's
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (readSharedGoWord(words, i, limits)) {
            // ponder, infinite, depth, nodes
        } else if (w == "draw") {
            reply("info string go: the draw offer is declined");
        } else if ((w == "time" || w == "movestogo" || w == "increment") && hasValue &&
                   parseNumber(words[i + 1], 0, 999999999, number) && !opponent) {
            if (w == "time") clock.timeLeftMs = number * unit;
            if (w == "movestogo") clock.movesToGo = number;
            if (w == "increment") clock.incrementMs = number * unit;
            ++i;
        } else if (w == "opptime" || ((w == "oppmovestogo" || w == "oppincrement") && opponent)) {
            // The opponent's clock is accepted and not used.
            opponent = true;
            if (hasValue) ++i;
        } else {
            ignoredWord(w);
        }
    }
    const bool timed = clock.timeLeftMs >= 0;
    if (!timed && limits.nodes == 0 && limits.depth == 0 && !limits.ponder) limits.infinite = true;
    if (timed && clock.timeLeftMs == 0) reply("info string no time left on the clock: moving at once");
    goCommand(limits, timed ? &clock : nullptr);
}
