// One session of zorvak-engine: the game the commands set up, the engine that
// searches it, and the handling of one command line at a time.  Replies go to
// standard output, one flushed line each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/xqai.h"
#include "position/xq.h"

class EngineSession {
public:
    // With useBook the engine plays from the learning base "open" of the
    // working directory where it has moves; without, every move is searched
    // and no file is touched.
    explicit EngineSession(bool useBook = true);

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

    // Before every search: the decision takes its book and its message sink
    // from the session that asks for it.
    void installHooks();

    XQ game_;
    std::unique_ptr<XQAI> engine_;
    std::unique_ptr<Book> book_;
};

// Prints one line and flushes it (format like printf, no line end needed).
void reply(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The words of a line, split at white space.
std::vector<std::string> splitWords(const std::string& line);

// Parses a whole decimal number in [low, high]; false otherwise.
bool parseNumber(const std::string& text, int low, int high, int& value);
