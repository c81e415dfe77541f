// The window program's side of the search service (engine/search_service.h):
// the main thread hands it the game and a SearchJob; the service's thread
// runs the search and hands a SearchResult back with Fl::awake, never
// touching a widget, the game or the lock.  The handler given at
// construction receives it on the main thread.
//
// While it searches, the thread also hands each finished iteration over the
// same way, as an IterationLine in one of a few preallocated slots; the
// iteration handler receives the lines of the search now running only.
//
// Every member function is for the main thread.  The flags below are the
// main thread's own; the result passes under its lock, each slot's filled
// word goes back and forth, and the service's signals are the rest the two
// threads share.
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/book.h"
#include "engine/search_service.h"
#include "play/engine_choice.h"
#include "play/search_job.h"
#include "records/engine_settings.h"
#include "position/xq.h"

using engine_settings::EngineSettings;

class SearchThread {
public:
    using ResultHandler = std::function<void(const SearchResult&)>;
    using IterationHandler = std::function<void(const IterationLine&)>;

    // book: what the engine plays from before it searches (nullptr: every
    // move is searched).  The engine's messages end up in the result.
    SearchThread(ResultHandler onResult, std::unique_ptr<Book> book);
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Brings the engine to the end of game (and, for a ponder, the expected
    // reply after it) and starts the thread: the move goes on at the end, so
    // that is the position searched, whatever ply the board shows; a hint
    // searches the position shown.  The
    // engine's own search is refused (WrongSide) while the board shows a
    // position with the other side to move, and always while a result is
    // outstanding or once shutdown has begun (NoThread).
    SearchStart start(const XQ& game, const SearchJob& job);

    // Where the finished iterations of searches for a move (not of hints) go,
    // on the main thread; none by default.  Not while a search runs.
    void setIterationHandler(IterationHandler onIteration) {
        onIteration_ = std::move(onIteration);
    }
    // The position the running or last search began from (for a ponder, with
    // the guessed reply made), its moves after that cut off, and the ply of
    // the game it was taken from: the iteration lines' moves start there.
    const XQ& root() const { return root_; }
    int rootGamePly() const { return rootGamePly_; }

    // True from start until the result has been handed to the handler.
    bool running() const { return running_; }
    // True while the search runs and has not been told to stop.
    bool searching() const;
    int rootDepth() const;
    // No iteration of the running search begins after this time (seconds of
    // the wall clock), once its least depth is done.
    void setDeadline(std::time_t seconds);
    // The same in milliseconds from now.
    void setSoftLimitFromNow(std::int64_t ms);
    // When the next iteration is expected to end (wall clock seconds); 0
    // unknown.
    std::time_t nextIterationEnd() const;

    // Stops the running search; a stop at any time after start ends it.
    void requestStop();
    // The stop of the service is never lost; this only repeats it.
    void reapplyStop();
    // A stop was requested for the search now running.
    bool stopPending() const { return stopPending_; }

    // Ends a running search for good and joins the thread; no result is
    // handed over afterwards.
    void shutdown();

private:
    static void deliver(void* self);
    static void collectMessage(const char* text);
    void collectIteration(const SearchIteration& it);  // on the service's thread
    void collectResult(const SearchOutcome& o);         // on the service's thread
    static void deliverIteration(void* slot);

    // One iteration on its way to the main thread.  The search thread fills a
    // slot whose filled word is clear and sets it; the main thread copies the
    // line out and clears it.  A report that finds its slot still filled (the
    // main loop far behind) is left out; the search does not wait.
    struct IterationSlot {
        SearchThread* owner = nullptr;
        unsigned generation = 0;
        IterationLine line;
        std::atomic<bool> filled{false};
    };
    static constexpr int kIterationSlots = 8;

    SearchService service_;
    EngineSettings searcherInUse_;  // the style and level service_'s searcher has
    SpareSearcher spare_;           // the other style's, while this one plays
    std::unique_ptr<Book> book_;
    ResultHandler onResult_;
    SearchJob job_;
    std::mutex resultMutex_;  // result_ and messages_ between the two threads
    SearchResult result_;
    char messages_[sizeof SearchResult::messages] = "";
    std::time_t startedAt_ = 0;

    IterationHandler onIteration_;
    XQ root_;
    int rootGamePly_ = 0;
    // Counts the searches begun and ended: a line whose search is not the one
    // running is not handed on.
    unsigned generation_ = 0;        // the main thread's
    unsigned searchGeneration_ = 0;  // set before the thread starts, read by it
    IterationSlot slots_[kIterationSlots];
    int nextSlot_ = 0;               // the search thread's own

    bool running_ = false;      // a result is outstanding
    bool stopPending_ = false;  // a stop was asked for the running search
    bool quitting_ = false;     // the process is ending
    std::atomic<bool> dropped_{false};  // shut down: the result is not handed over
};
