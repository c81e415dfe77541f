// One session of zorvak-engine: the game the commands set up, the search
// service that searches it, and the handling of one command line at a time.
// Replies go to standard output, one flushed line each.
//
// The first handshake of the session chooses its dialect: "ucci", "uci" or
// "xboard".  Until then the session answers the plain commands (position,
// go depth, perft, d, bench, setoption) one after the other, each search
// finishing before the next line is taken; after a handshake every search
// runs on the service's thread, and the commands keep being answered while
// it runs.  The plain commands keep working in every dialect.
//
// Two threads feed a session: the input thread posts the lines it reads
// (postLine, postEnd) and the service posts each finished search; run()
// takes them on the session's own thread in the order they came, so every
// command and every answer is handled there.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/search_service.h"
#include "engine/xqai.h"
#include "engine/time_plan.h"
#include "position/coordinates.h"
#include "position/xq.h"
#include "records/line_reader.h"

// The deepest "go depth" and "sd".
constexpr int kMaxGoDepth = 64;
// The longest command line taken, line end included: a position with tens
// of thousands of moves fits.
constexpr std::size_t kMaxCommandLine = 1 << 20;

enum class Dialect { Plain, Ucci, Uci, Xboard };

// What a running search is for: the move the other program waits for, a
// search on the opponent's time (xboard pondering on its own guess), analysis
// that only shows its lines, or a hint.
enum class Purpose { Move, Ponder, Analyze, Hint };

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
    // With useBook the engine plays from the learning base of its book
    // folder (the working directory unless an option names another) when
    // such a base exists; otherwise every move is searched and no file is
    // touched.
    explicit EngineSession(bool useBook = true);
    ~EngineSession();

    // ---- for the input thread ----
    void postLine(ReadLine line);
    void postEnd();
    // Takes lines and finished searches until "quit" or the end of input.
    void run();

    // Handles one input line at once; false when the session is to end.
    bool handle(const std::string& line);

    // "position ..." without the leading word; false (and a message) when the
    // command was refused, the game then being as it was.
    bool setPosition(const std::vector<std::string>& words);
    // Searches the game to the given depth (and at least the classic
    // search's first iterations) and prints the info and bestmove lines;
    // answers the node count.  Waits for the search.
    std::uint64_t go(int depth);

    const XQ& game() const { return game_; }

private:
    bool handleRead(const ReadLine& line);
    // Commands of every dialect; false when the word is none of them.
    bool sharedCommand(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::string& line);
    bool plainCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool ucciCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool uciCommand(const std::string& cmd, const std::vector<std::string>& rest);
    bool xboardCommand(const std::string& cmd, const std::vector<std::string>& rest,
                       const std::string& line);
    void unknownCommand(const std::string& line);
    // A word of a go command that means nothing here: told, and left out.
    void ignoredWord(const std::string& word);

    void perftCommand(const std::vector<std::string>& words);
    void display();
    void bench(const std::vector<std::string>& words);
    void ucciOption(const std::vector<std::string>& words);
    void uciOption(const std::vector<std::string>& words);
    void ucciGo(const std::vector<std::string>& words);
    void uciGo(const std::vector<std::string>& words);
    void ucciBanMoves(const std::vector<std::string>& words);
    // A go of UCI or UCCI with its limits (and clock, when one is given).
    void goCommand(const SearchLimits& limits, const ClockState* clock);
    void ponderhitCommand();
    // The Style option and the options of the searcher, in the dialect's
    // form of an option line.
    void announceSearchOptions();
    // "Style": the searcher of that name from the next search on; false for
    // a name that is none.  The searcher's options set so far carry over.
    bool setStyle(const std::string& style);
    // An option of a searcher: the current one takes it at once; one that
    // only another style has is kept for when that style is chosen.  False
    // when no style has it or the value does not fit.
    bool setSearcherOption(const std::string& name, const std::string& value);
    // "isready": once a stopped search has been answered.
    void readyCommand();

    // Starts a search of position on the service's thread; clock (when it
    // gives a limit) is planned into the limits.
    void startSearch(const XQ& position, SearchLimits limits, Purpose purpose,
                     const ClockState* clock = nullptr);
    // Ends a running search at once: its answer is delivered (deliver) or
    // dropped.
    void finishSearch(bool deliver);
    // Asks the running search to stop; its answer follows as usual.
    void stopSearch();
    // Delivers a finished search's answer that has arrived, if any.
    void deliverArrived();
    // The answer of a finished search, in the session's dialect.
    void answer(const SearchOutcome& result);
    // The thinking line of one iteration, in the session's dialect.
    std::string iterationLine(const SearchIteration& it) const;
    // The book the next search reads: the learning base of the book folder
    // when it exists, else none.
    Book* currentBook();
    TimePlan planFor(const ClockState& clock) const;
    // Tells the other program the time plan of a search whose clock runs.
    void announcePlan(const TimePlan& plan);
    // A position the game cannot take: refused with a clear message, and
    // nothing is searched until another one is set.
    std::string positionProblem(const XQ& position) const;

    // xboard
    void xboardUserMove(const std::string& text);
    void xboardThink(int depth = 0);
    void xboardAnswer(const SearchOutcome& result);
    void xboardAnalyze();
    void xboardPonder();
    void xboardHint();
    bool xboardClaimResult();
    ClockState xboardClock() const;
    void xboardLevel(const std::vector<std::string>& words);
    void xboardTakeBack(int plies);
    void xboardSetBoard(const std::vector<std::string>& rest);

    Dialect dialect_ = Dialect::Plain;
    XQ game_;
    // The last position command or setboard was refused: searches answer
    // that there is no move until a good one comes.
    bool positionRefused_ = false;
    std::unique_ptr<XQAI> scratch_;  // perft and d, never while a search runs
    std::unique_ptr<Book> book_;
    std::string bookFolder_;  // "" the working directory
    SearchService service_;
    // The style searching now; whether a command chose it (else a
    // handshake makes it the full-strength one); the searchers' options
    // set so far, by name, for every style that has them.
    std::string style_ = "classic";
    bool styleChosen_ = false;
    std::vector<std::pair<std::string, std::string>> searcherSettings_;
    Purpose purpose_ = Purpose::Move;
    bool stopAsked_ = false;   // the running search was told to stop
    bool searching_ = false;   // a search was started and not yet answered
    std::atomic<int> told_{0};  // iteration lines the running search printed (its thread counts)
    // The position the running search started from (for the answer).
    XQ searched_;
    SearchLimits pondered_;    // the limits of a UCI ponder, planned at ponderhit
    ClockState ponderClock_;
    bool useMillisec_ = false;
    bool useBook_ = true;
    bool puzzle_ = false;
    bool ponderOption_ = false;
    std::int64_t moveOverheadMs_ = kDefaultMoveOverheadMs;
    std::vector<MoveCode> banned_;
    XboardState xb_;
    MoveCode expectedReply_ = 0;  // the opponent's reply the last answer expects

    // What the two other threads post.
    std::mutex inboxMutex_;
    std::condition_variable inboxWake_;
    std::deque<ReadLine> lines_;
    bool inputEnded_ = false;
    bool resultArrived_ = false;
    SearchOutcome arrived_;
};

// Whether m is a legal move of game's side to move.
bool isLegalMove(const XQ& game, MoveCode m);
// Makes room for one more move in a game at the end of the history: the
// game then starts from a position a hundred plies back (enough for every
// repetition rule), so games of any length go on.
void keepRoom(XQ& game);
// keepRoom, then the move, which must be legal.
void playMove(XQ& game, MoveCode m);

// Prints one line and flushes it (format like printf, no line end needed).
// Lines from different threads never mix.
void reply(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The info line of a search: depth, score (UCI: "cp S" or "mate N"; else the
// number), nodes, time, speed and the line pv, ended by 0 (may be null).
std::string infoLine(bool uciScore, int depth, int score, std::uint64_t nodes, long long ms,
                     const MoveCode* pv);
// A score as xboard shows it: centipawns, a mate in N as 100000 + N.
int xboardScore(int score);

// The line as it may be echoed back: printable bytes only, cut short.
std::string printable(const std::string& text);

// The words of a line, split at white space.
std::vector<std::string> splitWords(const std::string& line);

// Parses a whole decimal number in [low, high]; false otherwise.
bool parseNumber(const std::string& text, int low, int high, int& value);
// Parses a whole decimal count of up to 18 digits; false otherwise.
bool parseCount(const std::string& text, std::uint64_t& value);

// The words the go commands of UCCI and UCI share: "ponder", "infinite",
// "depth N" and "nodes N".  Reads the word at words[i] into limits and
// moves i onto its value, if it has one; false, with nothing read, for
// another word or a value out of range.
bool readSharedGoWord(const std::vector<std::string>& words, std::size_t& i, SearchLimits& limits);
