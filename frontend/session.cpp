// The commands of zorvak-engine.  Every reply is one flushed line; a line the
// session cannot use gets an "info string" line and changes nothing.
#include "frontend/session.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "engine/driver.h"
#include "engine/search.h"
#include "frontend/bench.h"
#include "position/coordinates.h"
#include "position/fen.h"
#include "records/learning_base.h"
#include "records/learning_book.h"
#include "records/position_key.h"

namespace {

constexpr int kMaxGoDepth = kMaxIterationDepth;
constexpr int kMaxPerftDepth = 12;

// The line as it may be echoed back: printable bytes only, cut short.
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

// Messages of the engine ("Can't Move") as protocol lines.
void engineMessage(const char* text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    reply("info string %s", line.c_str());
}

}  // namespace

void reply(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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
    : engine_(new XQAI), book_(useBook ? new LearningBook : nullptr) {}

void EngineSession::installHooks() {
    engineState.setBook(book_.get());
    engineState.setOnMessage(engineMessage);
}

bool EngineSession::handle(const std::string& line) {
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (cmd == "ucci" && rest.empty()) {
        reply("id name Zorvak");
        reply("ucciok");
    } else if (cmd == "isready" && rest.empty()) {
        reply("readyok");
    } else if (cmd == "quit" && rest.empty()) {
        reply("bye");
        return false;
    } else if (cmd == "position") {
        setPosition(rest);
    } else if (cmd == "go") {
        int depth = 0;
        if (rest.size() == 2 && rest[0] == "depth" && parseNumber(rest[1], 1, kMaxGoDepth, depth))
            go(depth);
        else
            reply("info string usage: go depth N (N from 1 to %d)", kMaxGoDepth);
    } else if (cmd == "setoption") {
        setOption(rest);
    } else if (cmd == "perft") {
        perftCommand(rest);
    } else if (cmd == "d" && rest.empty()) {
        display();
    } else if (cmd == "bench") {
        bench(rest);
    } else {
        reply("info string unknown command %s", printable(line).c_str());
    }
    return true;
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
    XQAI& e = *engine_;
    if (!loadGameIntoEngine(e, game_)) {
        reply("info string the game cannot be replayed");
        reply("nobestmove");
        return 0;
    }
    installHooks();
    const int startPly = e.ply;
    // A book move starts no root search; show depth 0 rather than an old one.
    e.rootDepth.store(0, std::memory_order_relaxed);
    // think leaves the line of an earlier search in place after a book move.
    engineState.expectedLine[0] = 0;
    engineState.searchNodeCount = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int score = think(e, depth, 0);
    const auto t1 = std::chrono::steady_clock::now();
    const std::uint64_t nodes = engineState.searchNodeCount;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count();
    const unsigned long long nps =
        nodes * 1000ULL / static_cast<unsigned long long>(ms > 0 ? ms : 1);

    std::string info = "info depth " + std::to_string(e.rootDepth.load(std::memory_order_relaxed)) +
                       " score " + std::to_string(score) + " nodes " + std::to_string(nodes) +
                       " time " + std::to_string(ms) + " nps " + std::to_string(nps);
    if (e.ply != startPly + 1) {
        reply("%s", info.c_str());
        reply("nobestmove");
        return nodes;
    }
    const MoveEntry& made = e.history[startPly];
    const MoveCode move = moveCode(made);
    const MoveCode* line = engineState.expectedLine;
    info += " pv " + iccsText(move);
    for (int i = 0; i < 7 && line[i] != 0; ++i) info += " " + iccsText(line[i]);
    reply("%s", info.c_str());
    if (line[0] != 0)
        reply("bestmove %s ponder %s", iccsText(move).c_str(), iccsText(line[0]).c_str());
    else
        reply("bestmove %s", iccsText(move).c_str());
    return nodes;
}

void EngineSession::setOption(const std::vector<std::string>& words) {
    if (words.size() == 2 && words[0] == "puzzle" && (words[1] == "true" || words[1] == "false")) {
        engineState.puzzleMode = words[1] == "true" ? 1 : 0;
        return;
    }
    reply("info string usage: setoption puzzle true|false");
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
    int depth = kDefaultBenchDepth;
    if (words.size() > 1 || (words.size() == 1 && !parseNumber(words[0], 1, kMaxGoDepth, depth))) {
        reply("info string usage: bench [DEPTH] (DEPTH from 1 to %d)", kMaxGoDepth);
        return;
    }
    runBench(depth);
}
