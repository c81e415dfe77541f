// One session of zorvak-engine: the game the commands set up, the engine that
// searches it, and the handling of one command line at a time.  Replies go to
// standard output, one flushed line each.
//
// The first handshake of the session chooses its dialect: "ucci", "uci" or
// "xboard".  Until then the session answers the plain commands (position,
// go depth, perft, d, bench, setoption) one after the other, each search
// finishing before the next line is read; after a handshake searches run on
// the search thread, and stop, ponderhit, isready, ping and "?" are answered
// while they run.  The plain commands keep working in every dialect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/driver.h"
#include "engine/xqai.h"
#include "frontend/search_thread.h"
#include "position/coordinates.h"
#include "position/xq.h"

// The deepest "go depth" and "sd".
constexpr int kMaxGoDepth = kMaxIterationDepth;

enum class Dialect { Plain, Ucci, Uci, Xboard };

// What a running search is for: the move the other program waits for, a
// search on the opponent's time (xboard pondering on its own guess) or
// analysis that only shows its lines.
enum class Purpose { Move, Ponder, Analyze };

// What the xboard dialect remembers between commands.
struct XboardState {
    bool force = false;    // the engine plays neither side
    int engineSide = 1;    // the side it plays otherwise
    bool post = false;     // thinking lines
    bool ponder = false;   // thinking on the opponent's time ("hard")
    bool analyze = false;  // analysis mode
    bool gameOver = false;
    int maxDepth = 0;  // "sd"
    // The time control: "level" (moves per control, base, increment) or
    // "st" (a fixed time per move).
    int movesPerControl = 0;
    std::int64_t baseMs = -1;
    std::int64_t incrementMs = 0;
    std::int64_t moveTimeMs = -1;
    std::int64_t ownClockMs = -1;  // "time"
    int startPly = 0;              // the game's first ply: "new" or "setboard"
    MoveCode guess = 0;            // the reply a ponder search assumes
};

class EngineSession {
public:
    // With useBook the engine plays from the learning base "open" of the
    // working directory where it has moves; without, every move is searched
    // and no file is touched.  The book options switch it on and off.
    explicit EngineSession(bool useBook = true);
    ~EngineSession();

    // Handles one input line; false when the session is to end ("quit").
    bool handle(const std::string& line);
    // Keeps a running search to its time and delivers its answer when due.
    void tick();
    // How long the command loop may wait for input before the next tick;
    // -1 when nothing is running.
    int tickMs() const;
    // Standard input ended: a running search is answered, at once when it
    // would wait for stop or ponderhit.
    void endOfInput();

    // "position ..." without the leading word; false (and a message) when the
    // command was refused, the game then being as it was.
    bool setPosition(const std::vector<std::string>& words);
    // Searches the game to the given depth and prints the info and bestmove
    // lines; answers the total node count.  Runs on the calling thread.
    std::uint64_t go(int depth);

    const XQ& game() const { return game_; }

private:
    // Commands of every dialect; false when the word is none of them.
    bool sharedCommand(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::string& line);
    bool plainCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool ucciCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool uciCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool xboardCommand(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::string& line);
    void unknownCommand(const std::string& line);

    void perftCommand(const std::vector<std::string>& words);
    void display();
    void bench(const std::vector<std::string>& words);
    void ucciOption(const std::vector<std::string>& words);
    void uciOption(const std::vector<std::string>& words);
    void ucciGo(const std::vector<std::string>& words);
    void uciGo(const std::vector<std::string>& words);
    void ucciBanMoves(const std::vector<std::string>& words);

    // Starts a search of position on the search thread.
    void startSearch(const XQ& position, const SearchLimits& limits);
    // Ends a running search at once: its answer is delivered as usual
    // (deliver) or dropped.
    void finishSearch(bool deliver);
    SearchResult collectSearch();
    // Options the search reads: taken over at once when no search runs,
    // else when the next one starts.
    void setBook(bool on);
    void setPuzzle(bool on);
    void applySearchOptions();
    // Tells the other program the time plan of a search whose clock runs.
    void announcePlan();
    // The answer of a finished search, in the session's dialect.
    void answer(const SearchResult& result);
    // The thinking line of one iteration, in the session's dialect.
    std::string iterationLine(const IterationReport& report) const;

    // xboard
    void xboardUserMove(const std::string& text);
    void xboardThink();
    void xboardAnswer(const SearchResult& result);
    void xboardAnalyze();
    void xboardPonder();
    bool xboardClaimResult();
    ClockState xboardClock() const;
    void xboardLevel(const std::vector<std::string>& words);
    void xboardTakeBack(int plies);

    Dialect dialect_ = Dialect::Plain;
    XQ game_;
    std::unique_ptr<XQAI> engine_;
    std::unique_ptr<Book> book_;
    SearchThread search_;
    Purpose purpose_ = Purpose::Move;
    // The position the running search started from (for the xboard answer).
    XQ searched_;
    bool useMillisec_ = false;
    bool useBook_ = true;
    bool puzzle_ = false;
    bool ponderOption_ = false;
    std::vector<MoveCode> banned_;
    XboardState xb_;
};

// Prints one line and flushes it (format like printf, no line end needed).
// Lines from different threads never mix.
void reply(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The info line of a search: depth, score (UCI style: "cp S" or "mate N"),
// nodes, time, speed and the line pv, ended by 0 (may be null).
std::string infoLine(bool uciScore, int depth, int score, std::uint64_t nodes, long long ms,
                     const MoveCode* pv);
// The closing info line and the bestmove line of a search (UCI: "bestmove
// (none)" when there is no move, else "nobestmove").
void printAnswer(const SearchResult& result, bool uci);

// The line as it may be echoed back: printable bytes only, cut short.
std::string printable(const std::string& text);

// The words of a line, split at white space.
std::vector<std::string> splitWords(const std::string& line);

// Parses a whole decimal number in [low, high]; false otherwise.
bool parseNumber(const std::string& text, int low, int high, int& value);
// Parses a whole decimal count of up to 18 digits; false otherwise.
bool parseCount(const std::string& text, std::uint64_t& value);
