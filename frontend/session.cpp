// The commands of zorvak-engine.  Every reply is one flushed line; a line the
// session cannot use gets an "info string" line and changes nothing.
#include "frontend/session.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <thread>

#include "engine/driver.h"
#include "engine/search.h"
#include "frontend/bench.h"
#include "position/coordinates.h"
#include "position/fen.h"
#include "records/learning_base.h"
#include "records/learning_book.h"
#include "records/position_key.h"

namespace {

constexpr int kMaxPerftDepth = 12;

}  // namespace

std::string printable(const std::string& text) {
    constexpr std::size_t kMaxEcho = 80;
    std::string out;
    for (char c : text) {
        if (out.size() >= kMaxEcho) {
            out += "...";
            break;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 32 && u < 127) ? c : '?';
    }
    return out;
}

namespace {

// Messages of the engine ("Can't Move") as protocol lines.
void engineMessage(const char* text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    reply("info string %s", line.c_str());
}

}  // namespace

void reply(const char* format, ...) {
    // The search thread prints its lines while the command loop answers.
    flockfile(stdout);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    funlockfile(stdout);
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool parseNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

EngineSession::EngineSession(bool useBook)
    : engine_(new XQAI), book_(new LearningBook), useBook_(useBook) {}

EngineSession::~EngineSession() { finishSearch(false); }

bool EngineSession::handle(const std::string& line) {
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (dialect_ == Dialect::Plain && rest.empty()) {
        if (cmd == "ucci") {
            dialect_ = Dialect::Ucci;
            return ucciCommand(cmd, rest);
        }
        if (cmd == "uci") {
            dialect_ = Dialect::Uci;
            return uciCommand(cmd, rest);
        }
        if (cmd == "xboard") {
            dialect_ = Dialect::Xboard;
            return xboardCommand(cmd, rest, line);
        }
    }
    if (cmd == "quit" && rest.empty()) {
        finishSearch(false);
        if (dialect_ == Dialect::Plain || dialect_ == Dialect::Ucci) reply("bye");
        return false;
    }
    bool known = false;
    switch (dialect_) {
        case Dialect::Plain:
            known = plainCommand(cmd, rest);
            break;
        case Dialect::Ucci:
            known = ucciCommand(cmd, rest);
            break;
        case Dialect::Uci:
            known = uciCommand(cmd, rest);
            break;
        case Dialect::Xboard:
            known = xboardCommand(cmd, rest, line);
            break;
    }
    if (!known && !sharedCommand(cmd, rest, line)) unknownCommand(line);
    return true;
}

void EngineSession::unknownCommand(const std::string& line) {
    if (dialect_ == Dialect::Xboard)
        reply("Error (unknown command): %s", printable(line).c_str());
    else
        reply("info string unknown command %s", printable(line).c_str());
}

bool EngineSession::sharedCommand(const std::string& cmd, const std::vector<std::string>& rest,
                                  const std::string& line) {
    const bool known = cmd == "perft" || (cmd == "d" && rest.empty()) || cmd == "bench";
    if (!known) return false;
    if (search_.active()) {
        if (dialect_ == Dialect::Xboard)
            reply("Error (engine is searching): %s", printable(line).c_str());
        else
            reply("info string the engine is searching: stop it first");
        return true;
    }
    if (cmd == "perft")
        perftCommand(rest);
    else if (cmd == "d")
        display();
    else
        bench(rest);
    return true;
}

bool EngineSession::plainCommand(const std::string& cmd, const std::vector<std::string>& rest) {
    if (cmd == "isready" && rest.empty()) {
        reply("readyok");
    } else if (cmd == "position") {
        setPosition(rest);
    } else if (cmd == "go") {
        int depth = 0;
        if (rest.size() == 2 && rest[0] == "depth" && parseNumber(rest[1], 1, kMaxGoDepth, depth))
            go(depth);
        else
            reply("info string usage: go depth N (N from 1 to %d)", kMaxGoDepth);
    } else if (cmd == "setoption") {
        ucciOption(rest);
    } else {
        return false;
    }
    return true;
}

void EngineSession::tick() {
    if (!search_.active()) return;
    search_.tick();
    if (search_.answerDue()) answer(collectSearch());
}

int EngineSession::tickMs() const { return search_.active() ? 2 : -1; }

void EngineSession::endOfInput() {
    // A search with limits of its own ends by itself and is answered; one
    // that waits for a command that cannot come any more is stopped.
    if (search_.active() && !search_.pondering() && !search_.analysing()) {
        while (!search_.answerDue()) {
            search_.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        answer(collectSearch());
    }
    finishSearch(true);
}

void EngineSession::startSearch(const XQ& position, const SearchLimits& limits) {
    finishSearch(false);
    searched_ = position;
    XQAI& e = *engine_;
    if (!loadGameIntoEngine(e, position)) {
        reply("info string the game cannot be replayed");
        return;
    }
    applySearchOptions();
    engineState.bannedRootMoves = banned_.data();
    engineState.bannedRootMoveCount = static_cast<int>(banned_.size());
    const bool show = dialect_ != Dialect::Xboard || xb_.post || purpose_ == Purpose::Analyze;
    SearchThread::IterationPrinter printer;
    if (show) printer = [this](const IterationReport& r) { reply("%s", iterationLine(r).c_str()); };
    search_.start(e, limits, printer);
    announcePlan();
}

void EngineSession::setBook(bool on) {
    useBook_ = on;
    if (!search_.active()) applySearchOptions();
}

void EngineSession::setPuzzle(bool on) {
    puzzle_ = on;
    if (!search_.active()) applySearchOptions();
}

void EngineSession::applySearchOptions() {
    // The decision takes its book and its message sink from the session
    // that asks for it.
    engineState.setBook(useBook_ ? book_.get() : nullptr);
    engineState.setOnMessage(engineMessage);
    engineState.puzzleMode = puzzle_ ? 1 : 0;
}

void EngineSession::announcePlan() {
    const TimePlan& plan = search_.plan();
    if (!search_.active() || plan.hardMs < 0) return;
    // For the other program's log, and for tools that measure the engine
    // against its own budget.
    reply("%s time plan: soft %lld ms, hard %lld ms", dialect_ == Dialect::Xboard ? "#" : "info string",
          static_cast<long long>(plan.softMs), static_cast<long long>(plan.hardMs));
}

void EngineSession::finishSearch(bool deliver) {
    if (!search_.active()) return;
    search_.stop();
    while (!search_.answerDue()) {
        search_.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const SearchResult result = collectSearch();
    if (deliver) answer(result);
}

SearchResult EngineSession::collectSearch() {
    const SearchResult result = search_.collect();
    engineState.bannedRootMoves = nullptr;
    engineState.bannedRootMoveCount = 0;
    return result;
}

void EngineSession::answer(const SearchResult& result) {
    if (dialect_ == Dialect::Xboard)
        xboardAnswer(result);
    else
        printAnswer(result, dialect_ == Dialect::Uci);
}

bool EngineSession::setPosition(const std::vector<std::string>& words) {
    XQ next;
    std::size_t i = 0;
    if (i < words.size() && words[i] == "startpos") {
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        std::string fen;
        for (++i; i < words.size() && words[i] != "moves"; ++i)
            fen += (fen.empty() ? "" : " ") + words[i];
        std::string error;
        if (!loadFen(next, fen, &error)) {
            reply("info string bad fen: %s", printable(error).c_str());
            return false;
        }
    } else {
        reply("info string usage: position startpos|fen FEN [moves M1 M2 ...]");
        return false;
    }
    if (i < words.size()) {
        if (words[i] != "moves") {
            reply("info string usage: position startpos|fen FEN [moves M1 M2 ...]");
            return false;
        }
        for (++i; i < words.size(); ++i) {
            const MoveCode m = parseIccs(words[i]);
            if (m == 0 || !next.makeMove(moveFrom(m), moveTo(m), XQ::kValidate)) {
                reply("info string illegal move %s", printable(words[i]).c_str());
                return false;
            }
        }
    }
    game_ = next;
    return true;
}

std::uint64_t EngineSession::go(int depth) {
    finishSearch(false);
    XQAI& e = *engine_;
    if (!loadGameIntoEngine(e, game_)) {
        reply("info string the game cannot be replayed");
        reply("nobestmove");
        return 0;
    }
    applySearchOptions();
    SearchLimits limits;
    limits.depth = depth;
    search_.start(e, limits, {});
    const SearchResult result = search_.collect();
    printAnswer(result, false);
    return result.nodes;
}

std::string infoLine(bool uciScore, int depth, int score, std::uint64_t nodes, long long ms,
                     const MoveCode* pv) {
    const unsigned long long nps =
        nodes * 1000ULL / static_cast<unsigned long long>(ms > 0 ? ms : 1);
    std::string info = "info depth " + std::to_string(depth) + " score ";
    if (!uciScore) {
        info += std::to_string(score);
    } else if (score > kDecisive || score < -kDecisive) {
        // Plies to the king's capture, as moves of the winning side.
        const int plies = kMateScore - (score < 0 ? -score : score);
        const int moves = plies < 1 ? 1 : (plies + 1) / 2;
        info += "mate " + std::to_string(score < 0 ? -moves : moves);
    } else {
        info += "cp " + std::to_string(score);
    }
    info += " nodes " + std::to_string(nodes) + " time " + std::to_string(ms) + " nps " +
            std::to_string(nps);
    if (pv != nullptr && pv[0] != 0) {
        info += " pv";
        for (int i = 0; pv[i] != 0; ++i) info += " " + iccsText(pv[i]);
    }
    return info;
}

void printAnswer(const SearchResult& result, bool uci) {
    MoveCode pv[9] = {};
    if (result.moved) {
        pv[0] = result.move;
        for (int i = 0; i < 7 && result.line[i] != 0; ++i) pv[i + 1] = result.line[i];
    }
    reply("%s",
          infoLine(uci, result.depth, result.score, result.nodes, result.milliseconds, pv).c_str());
    if (!result.moved)
        reply(uci ? "bestmove (none)" : "nobestmove");
    else if (result.line[0] != 0)
        reply("bestmove %s ponder %s", iccsText(result.move).c_str(),
              iccsText(result.line[0]).c_str());
    else
        reply("bestmove %s", iccsText(result.move).c_str());
}

std::string EngineSession::iterationLine(const IterationReport& r) const {
    if (dialect_ == Dialect::Xboard) {
        std::string text = std::to_string(r.depth) + " " + std::to_string(r.score) + " " +
                           std::to_string(r.milliseconds / 10) + " " + std::to_string(r.nodes);
        for (int i = 0; r.line[i] != 0; ++i) text += " " + iccsText(r.line[i]);
        return text;
    }
    return infoLine(dialect_ == Dialect::Uci, r.depth, r.score, r.nodes, r.milliseconds, r.line);
}

void EngineSession::perftCommand(const std::vector<std::string>& words) {
    int depth = 0;
    if (words.size() != 1 || !parseNumber(words[0], 1, kMaxPerftDepth, depth)) {
        reply("info string usage: perft N (N from 1 to %d)", kMaxPerftDepth);
        return;
    }
    XQAI& e = *engine_;
    if (!loadGameIntoEngine(e, game_)) {
        reply("info string the game cannot be replayed");
        return;
    }
    e.rebuildOccupied();
    MoveCode moves[kMaxMoves];
    const int n = engineLegalMoves(e, moves);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        e.makeMove(moveFrom(moves[i]), moveTo(moves[i]), 0);
        const std::uint64_t count = enginePerft(e, depth - 1);
        e.unmakeMove();
        total += count;
        reply("%s: %llu", iccsText(moves[i]).c_str(), static_cast<unsigned long long>(count));
    }
    reply("Nodes searched: %llu", static_cast<unsigned long long>(total));
}

void EngineSession::display() {
    reply("  +-------------------+");
    for (int row = 9; row >= 0; --row) {
        std::string text = std::to_string(row) + " |";
        for (int col = 0; col < 9; ++col) {
            const int code = game_.board[row * 9 + col];
            text += ' ';
            text += code >= 2 && code <= 33 ? fenLetterOf(code) : '.';
        }
        reply("%s |", text.c_str());
    }
    reply("  +-------------------+");
    reply("    a b c d e f g h i");
    reply("FEN: %s", toFen(game_).c_str());
    reply("Side to move: %s", (game_.ply & 1) ? "black" : "red");

    unsigned char list[32];
    int side = 0;
    game_.exportLocations(list, side);
    const PositionKey key = positionKey(list, side);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", key.bytes[i]);
    reply("Key: %s bucket %d", hex, LearningBase::bucketIndex(key));

    XQAI& e = *engine_;
    if (loadGameIntoEngine(e, game_))
        reply("Static value: %d", staticValue(e));
    else
        reply("info string the game cannot be replayed");
}

void EngineSession::bench(const std::vector<std::string>& words) {
    // "bench full [DEPTH]" measures the full-strength search.
    const bool full = !words.empty() && words[0] == "full";
    const std::size_t first = full ? 1 : 0;
    int depth = full ? kDefaultFullBenchDepth : kDefaultBenchDepth;
    if (words.size() > first + 1 ||
        (words.size() == first + 1 && !parseNumber(words[first], 1, kMaxGoDepth, depth))) {
        reply("info string usage: bench [DEPTH] or bench full [DEPTH] (DEPTH from 1 to %d)",
              kMaxGoDepth);
        return;
    }
    if (full) runFullBench(depth);
    else runBench(depth);
}
