// One session of zorvak-engine: the game the commands set up, the engine that
// searches it, and the handling of one command line at a time.  Replies go to
// standard output, one flushed line each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/xqai.h"
#include "position/xq.h"

class EngineSession {
public:
    EngineSession();

    // Handles one input line; false when the session is to end ("quit").
    bool handle(const std::string& line);

    // "position ..." without the leading word; false (and a message) when the
    // command was refused, the game then being as it was.
    bool setPosition(const std::vector<std::string>& words);
    // Searches the game to the given depth and prints the info and bestmove
    // lines; answers the total node count.
    std::uint64_t go(int depth);

    const XQ& game() const { return game_; }

private:
    void perftCommand(const std::vector<std::string>& words);
    void display();
    void bench(const std::vector<std::string>& words);
    void setOption(const std::vector<std::string>& words);

    XQ game_;
    std::unique_ptr<XQAI> engine_;
};

// Prints one line and flushes it (format like printf, no line end needed).
void reply(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ICCS text ("h2e2") of a move code; "0000" for no move.
std::string iccsText(MoveCode m);
// Move code of an ICCS text, 0 when malformed.
MoveCode parseIccs(const std::string& text);

// The words of a line, split at white space.
std::vector<std::string> splitWords(const std::string& line);

// Parses a whole decimal number in [low, high]; false otherwise.
bool parseNumber(const std::string& text, int low, int high, int& value);
