// The commands of zorvak-engine.  Every reply is one flushed line; a line the
// session cannot use gets an "info string" line and changes nothing.
#include "frontend/session.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "engine/classic_searcher.h"
#include "engine/driver.h"
#include "engine/search.h"
#include "engine/search_styles.h"
#include "engine/state.h"
#include "frontend/bench.h"
#include "position/coordinates.h"
#include "position/fen.h"
#include "position/legal.h"
#include "position/setup_check.h"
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

bool readSharedGoWord(const std::vector<std::string>& words, std::size_t& i, SearchLimits& limits) {
    const std::string& w = words[i];
    const bool hasValue = i + 1 < words.size();
    int number = 0;
    std::uint64_t count = 0;
    if (w == "ponder") {
        limits.ponder = true;
    } else if (w == "infinite") {
        limits.infinite = true;
    } else if (w == "depth" && hasValue && parseNumber(words[i + 1], 1, kMaxGoDepth, number)) {
        limits.depth = number;
        ++i;
    } else if (w == "nodes" && hasValue && parseCount(words[i + 1], count) && count > 0) {
        limits.nodes = count;
        ++i;
    } else {
        return false;
    }
    return true;
}

bool isLegalMove(const XQ& game, MoveCode m) {
    XQ copy = game;
    MoveCode legal[kMaxLegalMoves];
    const int n = generateLegalMoves(copy, legal);
    for (int i = 0; i < n; ++i)
        if (legal[i] == m) return true;
    return false;
}

void keepRoom(XQ& game) {
    constexpr int kKeptPlies = 100;
    if (game.ply < XQ::kMaxPly - 1) return;
    XQ base = game;
    for (int i = 0; i < kKeptPlies; ++i) base.stepBack();
    XQ fresh;
    if (!loadFen(fresh, toFen(base))) return;
    for (int i = game.ply - kKeptPlies; i < game.ply; ++i) {
        const MoveEntry& m = game.history[i];
        if (m.from == kNoSquare)
            fresh.passMove();
        else
            fresh.makeMove(m.from, m.to, XQ::kValidate);
    }
    game = fresh;
}

void playMove(XQ& game, MoveCode m) {
    keepRoom(game);
    game.makeMove(moveFrom(m), moveTo(m), XQ::kValidate);
}

EngineSession::EngineSession(bool useBook)
    : scratch_(new XQAI), service_(std::make_unique<ClassicSearcher>()), useBook_(useBook) {
    engineState.setOnMessage(engineMessage);
}

EngineSession::~EngineSession() { finishSearch(false); }

void EngineSession::postLine(ReadLine line) {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    lines_.push_back(std::move(line));
    inboxWake_.notify_one();
}

void EngineSession::postEnd() {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inputEnded_ = true;
    inboxWake_.notify_one();
}

void EngineSession::run() {
    for (;;) {
        ReadLine line;
        {
            std::unique_lock<std::mutex> lock(inboxMutex_);
            inboxWake_.wait(lock, [this] { return resultArrived_ || !lines_.empty() || inputEnded_; });
            if (!resultArrived_ && lines_.empty()) break;  // the input has ended
            if (!resultArrived_) {
                line = std::move(lines_.front());
                lines_.pop_front();
            }
        }
        if (line.text.empty()) {
            deliverArrived();
        } else if (!handleRead(line)) {
            return;
        }
    }
    // A search with limits of its own ends by itself and is answered; one
    // that waits for a command that cannot come any more is stopped.
    if (searching_ && (service_.pondering() || service_.infinite())) stopSearch();
    service_.wait();
    deliverArrived();
}

bool EngineSession::handleRead(const ReadLine& read) {
    if (read.fault != LineFault::None) {
        const std::string why = read.fault == LineFault::TooLong ? "line too long" : "NUL byte in line";
        if (dialect_ == Dialect::Xboard)
            reply("Error (%s): %s", why.c_str(), printable(read.text).c_str());
        else
            reply("info string %s, ignored: %s", why.c_str(), printable(read.text).c_str());
        return true;
    }
    std::string text = read.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return handle(text);
}

bool EngineSession::handle(const std::string& line) {
    // An answer that has come meanwhile goes out before this command's replies.
    deliverArrived();
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (dialect_ == Dialect::Plain && rest.empty() &&
        (cmd == "ucci" || cmd == "uci" || cmd == "xboard") && !styleChosen_) {
        // The other programs get the full-strength search unless a command
        // before the handshake chose a style.
        setStyle("full");
        styleChosen_ = false;
    }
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

void EngineSession::ignoredWord(const std::string& word) {
    reply("info string go: ignored %s", printable(word).c_str());
}

bool EngineSession::sharedCommand(const std::string& cmd, const std::vector<std::string>& rest,
                                  const std::string& line) {
    const bool known = cmd == "perft" || (cmd == "d" && rest.empty()) || cmd == "bench";
    if (!known) return false;
    if (searching_) {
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

void EngineSession::goCommand(const SearchLimits& limits, const ClockState* clock) {
    // A search still running (the other program did not wait for it) is
    // answered first.
    finishSearch(true);
    if (positionRefused_) {
        reply("info string no position to search: the last one was refused");
        reply(dialect_ == Dialect::Uci ? "bestmove (none)" : "nobestmove");
        return;
    }
    startSearch(game_, limits, Purpose::Move, clock);
}

void EngineSession::ponderhitCommand() {
    if (!service_.pondering()) return;
    const TimePlan plan = planFor(ponderClock_);
    service_.ponderhit(plan.softMs, plan.hardMs);
    if (plan.hardMs >= 0) announcePlan(plan);
}

namespace {

// UCCI names its options in lower case.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void EngineSession::announceSearchOptions() {
    const std::vector<std::string> styles = searchStyleNames();
    std::string vars;
    // xboard marks the default among the choices with a star.
    for (const std::string& s : styles)
        vars += (dialect_ == Dialect::Xboard ? std::string(vars.empty() ? " " : " /// ") +
                                                   (s == style_ ? "*" : "")
                                             : std::string(" var ")) +
                s;
    if (dialect_ == Dialect::Xboard)
        reply("feature option=\"Style -combo%s\"", vars.c_str());
    else if (dialect_ == Dialect::Uci)
        reply("option name Style type combo default %s%s", style_.c_str(), vars.c_str());
    else
        reply("option style type combo default %s%s", style_.c_str(), vars.c_str());
    for (const SearcherOption& o : service_.searcher().options()) {
        if (dialect_ == Dialect::Xboard)
            reply("feature option=\"%s -spin %d %d %d\"", o.name.c_str(), o.defaultValue, o.min, o.max);
        else if (dialect_ == Dialect::Uci)
            reply("option name %s type spin default %d min %d max %d", o.name.c_str(), o.defaultValue, o.min,
                  o.max);
        else
            reply("option %s type spin min %d max %d default %d", lowerCase(o.name).c_str(), o.min,
                  o.max, o.defaultValue);
    }
}

bool EngineSession::setStyle(const std::string& style) {
    std::unique_ptr<Searcher> searcher = makeSearcher(style);
    if (!searcher) return false;
    finishSearch(true);
    for (const auto& setting : searcherSettings_) searcher->setOption(setting.first, setting.second);
    service_.setSearcher(std::move(searcher));
    style_ = style;
    styleChosen_ = true;
    return true;
}

bool EngineSession::setSearcherOption(const std::string& name, const std::string& value) {
    // A searcher's settings are not changed while it searches.
    finishSearch(true);
    bool known = service_.searcher().setOption(name, value);
    for (const std::string& other : searchStyleNames()) {
        if (known) break;
        if (other == style_) continue;
        const std::unique_ptr<Searcher> probe = makeSearcher(other);
        known = probe && probe->setOption(name, value);
    }
    if (!known) return false;
    for (auto& setting : searcherSettings_) {
        if (strcasecmp(setting.first.c_str(), name.c_str()) == 0) {
            setting.second = value;
            return true;
        }
    }
    searcherSettings_.emplace_back(name, value);
    return true;
}

void EngineSession::readyCommand() {
    // A search told to stop is answered before readyok; one that runs on is
    // not waited for.
    if (searching_ && stopAsked_) service_.wait();
    deliverArrived();
    reply("readyok");
}

Book* EngineSession::currentBook() {
    if (!useBook_) return nullptr;
    const std::string base = (bookFolder_.empty() ? std::string() : bookFolder_ + "/") + kLearningBaseName;
    struct stat st;
    // Only a base that exists is read: opening one creates its files.
    if (stat((base + ".hash").c_str(), &st) != 0 || stat((base + ".data").c_str(), &st) != 0)
        return nullptr;
    book_ = std::make_unique<LearningBook>(base);
    return book_.get();
}

TimePlan EngineSession::planFor(const ClockState& clock) const {
    return planMove(clock, moveOverheadMs_);
}

void EngineSession::startSearch(const XQ& position, SearchLimits limits, Purpose purpose,
                                const ClockState* clock) {
    finishSearch(false);
    searched_ = position;
    purpose_ = purpose;
    limits.book = purpose == Purpose::Move || purpose == Purpose::Hint ? currentBook() : nullptr;
    limits.puzzle = puzzle_;
    limits.bannedMoves = banned_;
    TimePlan plan;
    if (clock != nullptr) {
        plan = planFor(*clock);
        limits.softMs = plan.softMs;
        limits.hardMs = plan.hardMs;
    }
    if (limits.ponder && clock != nullptr) ponderClock_ = *clock;
    const bool show = dialect_ != Dialect::Xboard || xb_.post || purpose == Purpose::Analyze;
    SearchService::Callbacks callbacks;
    told_ = 0;
    if (show && purpose != Purpose::Hint)
        callbacks.onIteration = [this](const SearchIteration& it) {
            ++told_;
            reply("%s", iterationLine(it).c_str());
        };
    callbacks.onResult = [this](const SearchOutcome& o) {
        {
            std::lock_guard<std::mutex> lock(inboxMutex_);
            arrived_ = o;
            resultArrived_ = true;
        }
        inboxWake_.notify_one();
    };
    stopAsked_ = false;
    searching_ = true;
    if (!limits.ponder && plan.hardMs >= 0) announcePlan(plan);
    service_.start(position, limits, callbacks);
}

void EngineSession::announcePlan(const TimePlan& plan) {
    // For the other program's log, and for tools that measure the engine
    // against its own budget.
    reply("%s time plan: soft %lld ms, hard %lld ms", dialect_ == Dialect::Xboard ? "#" : "info string",
          static_cast<long long>(plan.softMs), static_cast<long long>(plan.hardMs));
}

void EngineSession::stopSearch() {
    if (!searching_) return;
    stopAsked_ = true;
    service_.stop();
}

void EngineSession::finishSearch(bool deliver) {
    if (!searching_) return;
    stopSearch();
    service_.wait();
    if (deliver) {
        deliverArrived();
        return;
    }
    std::lock_guard<std::mutex> lock(inboxMutex_);
    resultArrived_ = false;
    searching_ = false;
}

void EngineSession::deliverArrived() {
    SearchOutcome result;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        if (!resultArrived_) return;
        resultArrived_ = false;
        result = arrived_;
    }
    searching_ = false;
    stopAsked_ = false;
    answer(result);
}

void EngineSession::answer(const SearchOutcome& result) {
    expectedReply_ = result.line[0];
    if (purpose_ == Purpose::Hint) {
        if (result.move != 0) reply("Hint: %s", iccsText(result.move).c_str());
        return;
    }
    if (dialect_ == Dialect::Xboard) {
        xboardAnswer(result);
        return;
    }
    const bool uci = dialect_ == Dialect::Uci;
    if (result.book) {
        reply("info string book move");
    } else if (told_ == 0 && result.move != 0 && result.depth > 0) {
        // Stopped before its first iteration ended: what it has, once.
        MoveCode pv[2] = {result.move, 0};
        reply("%s", infoLine(uci, result.depth, result.score, result.nodes, result.milliseconds, pv).c_str());
    }
    if (result.move == 0)
        reply(uci ? "bestmove (none)" : "nobestmove");
    else if (result.line[0] != 0)
        reply("bestmove %s ponder %s", iccsText(result.move).c_str(), iccsText(result.line[0]).c_str());
    else
        reply("bestmove %s", iccsText(result.move).c_str());
}

std::string EngineSession::positionProblem(const XQ& position) const {
    return setupProblem(position.board, position.ply & 1);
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
            positionRefused_ = true;
            return false;
        }
        const std::string problem = positionProblem(next);
        if (!problem.empty()) {
            reply("info string bad fen: %s", printable(problem).c_str());
            positionRefused_ = true;
            return false;
        }
    } else {
        reply("info string usage: position startpos|fen FEN [moves M1 M2 ...]");
        positionRefused_ = true;
        return false;
    }
    if (i < words.size()) {
        if (words[i] != "moves") {
            reply("info string usage: position startpos|fen FEN [moves M1 M2 ...]");
            positionRefused_ = true;
            return false;
        }
        for (++i; i < words.size(); ++i) {
            const MoveCode m = parseIccs(words[i]);
            keepRoom(next);
            if (m == 0 || !next.makeMove(moveFrom(m), moveTo(m), XQ::kValidate)) {
                reply("info string illegal move %s", printable(words[i]).c_str());
                positionRefused_ = true;
                return false;
            }
        }
    }
    game_ = next;
    positionRefused_ = false;
    return true;
}

std::uint64_t EngineSession::go(int depth) {
    finishSearch(false);
    if (positionRefused_) {
        reply("info string no position to search: the last one was refused");
        reply("nobestmove");
        return 0;
    }
    SearchLimits limits;
    // The classic first iterations always run: depths below 5 search 5.
    limits.depth = depth < 5 ? 5 : depth;
    SearchOutcome result;
    SearchService::Callbacks callbacks;
    callbacks.onResult = [&result](const SearchOutcome& o) { result = o; };
    limits.book = currentBook();
    limits.puzzle = puzzle_;
    service_.start(game_, limits, callbacks);
    service_.wait();
    if (result.book) {
        reply("info string book move");
    } else {
        MoveCode pv[9] = {};
        if (result.move != 0) {
            pv[0] = result.move;
            for (int i = 0; i < 7 && result.line[i] != 0; ++i) pv[i + 1] = result.line[i];
        }
        reply("%s", infoLine(false, result.depth, legacyScore(result.score, game_.ply), result.nodes,
                             result.milliseconds, pv)
                        .c_str());
    }
    if (result.move == 0)
        reply("nobestmove");
    else if (result.line[0] != 0)
        reply("bestmove %s ponder %s", iccsText(result.move).c_str(), iccsText(result.line[0]).c_str());
    else
        reply("bestmove %s", iccsText(result.move).c_str());
    return result.nodes;
}

int xboardScore(int score) {
    const int mate = mateMoves(score);
    if (mate > 0) return 100000 + mate;
    if (mate < 0) return -100000 + mate;
    return score;
}

std::string infoLine(bool uciScore, int depth, int score, std::uint64_t nodes, long long ms,
                     const MoveCode* pv) {
    const unsigned long long nps =
        nodes * 1000ULL / static_cast<unsigned long long>(ms > 0 ? ms : 1);
    std::string info = "info depth " + std::to_string(depth) + " score ";
    if (!uciScore)
        info += std::to_string(score);
    else if (mateMoves(score) != 0)
        info += "mate " + std::to_string(mateMoves(score));
    else
        info += "cp " + std::to_string(score);
    info += " nodes " + std::to_string(nodes) + " time " + std::to_string(ms) + " nps " +
            std::to_string(nps);
    if (pv != nullptr && pv[0] != 0) {
        info += " pv";
        for (int i = 0; pv[i] != 0; ++i) info += " " + iccsText(pv[i]);
    }
    return info;
}

std::string EngineSession::iterationLine(const SearchIteration& r) const {
    if (dialect_ == Dialect::Xboard) {
        std::string text = std::to_string(r.depth) + " " + std::to_string(xboardScore(r.score)) + " " +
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
    XQAI& e = *scratch_;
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

    XQAI& e = *scratch_;
    if (loadGameIntoEngine(e, game_))
        reply("Static value: %d", staticValue(e));
    else
        reply("info string the game cannot be replayed");
}

void EngineSession::bench(const std::vector<std::string>& words) {
    if (!runBenchWords(words)) reply("info string usage: %s", benchUsage().c_str());
}
