// The one search thread of the window program and the engine it searches on.
// The main thread brings the engine to the game and starts the thread; the
// thread only runs the search on the engine and then hands a SearchResult
// back with Fl::awake, never touching a widget, the game or the lock.  The
// handler given at construction receives it on the main thread, after the
// thread has been joined.
//
// While it searches, the thread also hands each finished iteration over the
// same way, as an IterationLine in one of a few preallocated slots; the
// iteration handler receives the lines of the search now running only.
//
// Every member function is for the main thread.  The flags below are the
// main thread's own, except finished_, the one word the thread writes, and
// each slot's filled word, which the two pass back and forth; the engine's
// stopFlag, rootDepth, deadline and nextIterationEnd are the others the two
// threads share.
#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "engine/book.h"
#include "play/search_job.h"
#include "position/xq.h"

class XQAI;
struct IterationReport;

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
    // True while the engine's search runs (its stop is clear).
    bool searching() const;
    int rootDepth() const;

    // Stops the running search.  The search clears the stop when it begins, so
    // a stop that comes before that would be lost: it is remembered and
    // applied again by reapplyStop.
    void requestStop();
    void reapplyStop();
    // A stop was requested for the search now running.
    bool stopPending() const { return stopPending_; }

    // Ends a running search for good and joins the thread; no result is
    // handed over afterwards.
    void shutdown();

private:
    static void* engine_thread(void* self);  // the thread's body
    static void deliver(void* self);
    static void collectMessage(const char* text);
    static void collectIteration(const IterationReport& report);
    static void deliverIteration(void* slot);
    void join();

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

    std::unique_ptr<XQAI> engine_;
    std::unique_ptr<Book> book_;
    ResultHandler onResult_;
    SearchJob job_;
    SearchResult result_;
    int plyBefore_ = 0;

    IterationHandler onIteration_;
    XQ root_;
    int rootGamePly_ = 0;
    // Counts the searches begun and ended: a line whose search is not the one
    // running is not handed on.
    unsigned generation_ = 0;        // the main thread's
    unsigned searchGeneration_ = 0;  // set before the thread starts, read by it
    IterationSlot slots_[kIterationSlots];
    int nextSlot_ = 0;               // the search thread's own

    pthread_t thread_{};
    bool started_ = false;              // thread_ names a thread not yet joined
    bool running_ = false;              // a result is outstanding
    bool stopPending_ = false;          // a stop the search may not have seen
    bool quitting_ = false;             // the process is ending
    std::atomic<bool> finished_{true};  // the thread has let go of the engine
};
