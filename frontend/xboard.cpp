// The xboard dialect (version 2 of the engine protocol): the engine keeps the
// game itself, plays the side it is told to when that side is to move,
// thinks on the opponent's time about the reply it expects ("hard"), and
// claims the result when a side has no move left.
#include <algorithm>
#include <cstdlib>

#include "frontend/session.h"
#include "position/fen.h"
#include "position/legal.h"

namespace {

// Seconds as xboard writes them: "40", "0.5"; false when malformed.
bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !(v >= 0) || v > 1e7) return false;
    seconds = v;
    return true;
}

// A time control base: minutes, or minutes:seconds.
bool parseBase(const std::string& text, double& seconds) {
    const std::size_t colon = text.find(':');
    double minutes = 0, extra = 0;
    if (colon == std::string::npos) {
        if (!parseSeconds(text, minutes)) return false;
    } else if (!parseSeconds(text.substr(0, colon), minutes) ||
               !parseSeconds(text.substr(colon + 1), extra)) {
        return false;
    }
    seconds = minutes * 60 + extra;
    return true;
}

int legalMoveCount(const XQ& game) {
    XQ copy = game;
    MoveCode legal[kMaxLegalMoves];
    return generateLegalMoves(copy, legal);
}

}  // namespace

bool EngineSession::xboardCommand(const std::string& cmd, const std::vector<std::string>& rest,
                                  const std::string& line) {
    static const char* const kIgnored[] = {
        "accepted", "rejected", "random", "computer", "name",  "rating", "ics",   "draw",
        "memory",   "cores",    "egtpath", "bk",      "otim",  "white",  "black",
        "nps",      "pause",  "resume",  "xboard"};
    for (const char* word : kIgnored)
        if (cmd == word) return true;
    auto badArguments = [&] { reply("Error (bad arguments): %s", printable(line).c_str()); };
    double seconds = 0;
    int number = 0;
    if (cmd == "protover") {
        reply("feature option=\"Book -check 1\"");
        reply("feature option=\"Book Folder -path .\"");
        reply("feature option=\"Move Overhead -spin %d 0 5000\"", static_cast<int>(kDefaultMoveOverheadMs));
        reply("feature ping=1 setboard=1 usermove=1 time=1 sigint=0 sigterm=0 analyze=1 colors=0 "
              "myname=\"Zorvak\" variants=\"xiangqi\" done=1");
    } else if (cmd == "new") {
        finishSearch(false);
        game_ = XQ();
        XboardState fresh;
        fresh.post = xb_.post;
        fresh.ponder = xb_.ponder;
        fresh.analyze = xb_.analyze;
        xb_ = fresh;
        if (xb_.analyze) xboardAnalyze();
    } else if (cmd == "variant") {
        if (rest.size() != 1 || rest[0] != "xiangqi")
            reply("Error (unsupported variant): %s", printable(line).c_str());
    } else if (cmd == "force") {
        if (!xb_.analyze) finishSearch(false);
        xb_.force = true;
    } else if (cmd == "go") {
        // "go depth N": this move searched to that depth.
        const bool depthGiven =
            rest.size() == 2 && rest[0] == "depth" && parseNumber(rest[1], 1, kMaxGoDepth, number);
        if (!rest.empty() && !depthGiven) {
            badArguments();
            return true;
        }
        finishSearch(false);
        xb_.force = false;
        xb_.engineSide = game_.ply & 1;
        if (!xb_.gameOver) xboardThink(depthGiven ? number : 0);
    } else if (cmd == "usermove") {
        if (rest.size() == 1)
            xboardUserMove(rest[0]);
        else
            badArguments();
    } else if (cmd == "?" && rest.empty()) {
        if (purpose_ == Purpose::Move) stopSearch();
    } else if (cmd == "hint" && rest.empty()) {
        xboardHint();
    } else if (cmd == "ping") {
        // After the commands before it: a move asked for with "?" comes first.
        if (searching_ && stopAsked_) service_.wait();
        deliverArrived();
        reply("pong %s", rest.empty() ? "" : printable(rest[0]).c_str());
    } else if (cmd == "setboard") {
        xboardSetBoard(rest);
    } else if (cmd == "undo" && rest.empty()) {
        xboardTakeBack(1);
    } else if (cmd == "remove" && rest.empty()) {
        xboardTakeBack(2);
    } else if (cmd == "level") {
        xboardLevel(rest);
    } else if (cmd == "st") {
        if (rest.size() == 1 && parseSeconds(rest[0], seconds) && seconds > 0)
            xb_.moveTimeMs = static_cast<std::int64_t>(seconds * 1000);
        else
            badArguments();
    } else if (cmd == "sd") {
        if (rest.size() == 1 && parseNumber(rest[0], 1, kMaxGoDepth, number))
            xb_.maxDepth = number;
        else
            badArguments();
    } else if (cmd == "time") {
        if (rest.size() == 1 && parseSeconds(rest[0], seconds))
            xb_.ownClockMs = static_cast<std::int64_t>(seconds * 10);
        else
            badArguments();
    } else if ((cmd == "post" || cmd == "nopost") && rest.empty()) {
        xb_.post = cmd == "post";
    } else if ((cmd == "hard" || cmd == "easy") && rest.empty()) {
        xb_.ponder = cmd == "hard";
        if (!xb_.ponder && purpose_ == Purpose::Ponder) finishSearch(false);
    } else if (cmd == "analyze" && rest.empty()) {
        xb_.analyze = true;
        xboardAnalyze();
    } else if (cmd == "exit" && rest.empty()) {
        if (xb_.analyze) finishSearch(false);
        xb_.analyze = false;
    } else if (cmd == "." && rest.empty()) {
        if (searching_ && purpose_ == Purpose::Analyze) {
            const SearchSignals& s = service_.signals();
            reply("stat01: %lld %llu %d 0 %d", static_cast<long long>(s.elapsedMs() / 10),
                  static_cast<unsigned long long>(s.nodes.load()), s.depth.load(),
                  legalMoveCount(game_));
        }
    } else if (cmd == "option" && !rest.empty()) {
        // option NAME=VALUE; names may hold spaces.
        std::string text;
        for (const std::string& w : rest) text += (text.empty() ? "" : " ") + w;
        const std::size_t eq = text.find('=');
        const std::string name = text.substr(0, eq), value = eq == std::string::npos ? "" : text.substr(eq + 1);
        if (name == "Book" && (value == "0" || value == "1"))
            useBook_ = value == "1";
        else if (name == "Book Folder" && eq != std::string::npos)
            bookFolder_ = value == "." ? "" : value;
        else if (name == "Move Overhead" && parseNumber(value, 0, 5000, number))
            moveOverheadMs_ = number;
        else if (!service_.searcher().setOption(name, value))
            badArguments();
    } else if (cmd == "result") {
        finishSearch(false);
        xb_.gameOver = true;
    } else if (rest.empty() && parseIccs(cmd) != 0) {
        xboardUserMove(cmd);
    } else {
        return false;
    }
    return true;
}

void EngineSession::xboardUserMove(const std::string& text) {
    const MoveCode m = parseIccs(text);
    if (m == 0 || positionRefused_ || !isLegalMove(game_, m)) {
        reply("Illegal move: %s", printable(text).c_str());
        return;
    }
    if (purpose_ == Purpose::Ponder && service_.pondering() && m == xb_.guess) {
        // The expected reply: the search on it becomes the engine's move.
        playMove(game_, m);
        purpose_ = Purpose::Move;
        const TimePlan plan = planFor(xboardClock());
        service_.ponderhit(plan.softMs, plan.hardMs);
        if (plan.hardMs >= 0) announcePlan(plan);
        return;
    }
    finishSearch(false);
    playMove(game_, m);
    if (xb_.analyze) {
        xboardAnalyze();
        return;
    }
    if (xb_.force || xb_.gameOver || xboardClaimResult()) return;
    if ((game_.ply & 1) == xb_.engineSide) xboardThink();
}

void EngineSession::xboardSetBoard(const std::vector<std::string>& rest) {
    std::string fen;
    for (const std::string& w : rest) fen += (fen.empty() ? "" : " ") + w;
    XQ next;
    std::string error;
    if (!loadFen(next, fen, &error) || !(error = positionProblem(next)).empty()) {
        // Nothing is searched on the refused position, nor on the one before.
        finishSearch(false);
        positionRefused_ = true;
        reply("tellusererror Illegal position: %s", printable(error).c_str());
        return;
    }
    finishSearch(false);
    game_ = next;
    positionRefused_ = false;
    xb_.startPly = game_.ply;
    xb_.gameOver = false;
    if (xb_.analyze) xboardAnalyze();
}

void EngineSession::xboardThink(int depth) {
    if (positionRefused_) {
        reply("Error (no position: the last setboard was refused): go");
        return;
    }
    if (xboardClaimResult()) return;
    SearchLimits limits;
    limits.depth = depth > 0 ? depth : xb_.maxDepth;
    const ClockState clock = xboardClock();
    if (clock.timeLeftMs == 0) reply("# no time left on the clock: moving at once");
    startSearch(game_, limits, Purpose::Move, depth > 0 ? nullptr : &clock);
}

void EngineSession::xboardAnswer(const SearchOutcome& result) {
    if (purpose_ != Purpose::Move) return;
    if (result.move == 0) {
        if (!xboardClaimResult()) reply("resign");
        xb_.gameOver = true;
        return;
    }
    reply("move %s", iccsText(result.move).c_str());
    playMove(game_, result.move);
    xb_.startPly = std::min(xb_.startPly, game_.ply);
    if (xboardClaimResult()) return;
    if (xb_.ponder && result.line[0] != 0) {
        xb_.guess = result.line[0];
        xboardPonder();
    }
}

void EngineSession::xboardHint() {
    if (positionRefused_ || legalMoveCount(game_) == 0) return;
    // While pondering, the guess is the reply expected; otherwise the last
    // answer's expected reply if it fits the game, else a short search.
    const MoveCode guess = purpose_ == Purpose::Ponder && service_.pondering() ? xb_.guess : expectedReply_;
    if (guess != 0 && isLegalMove(game_, guess)) {
        reply("Hint: %s", iccsText(guess).c_str());
        return;
    }
    if (searching_) return;
    SearchLimits limits;
    limits.depth = 5;
    startSearch(game_, limits, Purpose::Hint);
}

void EngineSession::xboardPonder() {
    if (!isLegalMove(game_, xb_.guess)) return;
    XQ after = game_;
    playMove(after, xb_.guess);
    if (legalMoveCount(after) == 0) return;
    SearchLimits limits;
    limits.ponder = true;
    limits.depth = xb_.maxDepth;
    startSearch(after, limits, Purpose::Ponder);
}

void EngineSession::xboardAnalyze() {
    finishSearch(false);
    if (positionRefused_ || legalMoveCount(game_) == 0) return;
    SearchLimits limits;
    limits.infinite = true;
    startSearch(game_, limits, Purpose::Analyze);
}

bool EngineSession::xboardClaimResult() {
    if (legalMoveCount(game_) > 0) return false;
    // Having no move loses, in check or not.
    const int side = game_.ply & 1;
    reply("%s {%s is %s}", side == 0 ? "0-1" : "1-0", side == 0 ? "Red" : "Black",
          kingCapturable(game_, side) ? "checkmated" : "stalemated");
    xb_.gameOver = true;
    return true;
}

ClockState EngineSession::xboardClock() const {
    ClockState clock;
    if (xb_.moveTimeMs >= 0) {
        clock.moveTimeMs = xb_.moveTimeMs;
        return clock;
    }
    const std::int64_t left = xb_.ownClockMs >= 0 ? xb_.ownClockMs : xb_.baseMs;
    if (left < 0) {
        // No time control was ever given: a few seconds a move.
        clock.moveTimeMs = 5000;
        return clock;
    }
    clock.timeLeftMs = left;
    clock.incrementMs = xb_.incrementMs;
    if (xb_.movesPerControl > 0) {
        const int played = (game_.ply - xb_.startPly) / 2;
        clock.movesToGo = xb_.movesPerControl - played % xb_.movesPerControl;
    }
    return clock;
}

void EngineSession::xboardLevel(const std::vector<std::string>& words) {
    int moves = 0;
    double base = 0, increment = 0;
    if (words.size() != 3 || !parseNumber(words[0], 0, 100000, moves) ||
        !parseBase(words[1], base) || !parseSeconds(words[2], increment)) {
        std::string line = "level";
        for (const std::string& w : words) line += " " + w;
        reply("Error (bad arguments): %s", printable(line).c_str());
        return;
    }
    xb_.movesPerControl = moves;
    xb_.baseMs = static_cast<std::int64_t>(base * 1000);
    xb_.incrementMs = static_cast<std::int64_t>(increment * 1000);
    xb_.moveTimeMs = -1;
    xb_.ownClockMs = -1;
}

void EngineSession::xboardTakeBack(int plies) {
    if (game_.ply - plies < xb_.startPly) {
        reply("Error (no move to take back): %s", plies == 1 ? "undo" : "remove");
        return;
    }
    finishSearch(false);
    for (int i = 0; i < plies; ++i) game_.stepBack();
    xb_.gameOver = false;
    if (xb_.analyze) xboardAnalyze();
}
