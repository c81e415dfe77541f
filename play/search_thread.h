// The one search thread of the window program and the engine it searches on.
// The main thread brings the engine to the game and starts the thread; the
// thread only runs the search on the engine and then hands a SearchResult
// back with Fl::awake, never touching a widget, the game or the lock.  The
// handler given at construction receives it on the main thread, after the
// thread has been joined.
//
// Every member function is for the main thread.  The flags below are the
// main thread's own, except finished_, the one word the thread writes; the
// engine's stopFlag, rootDepth, deadline and nextIterationEnd are the others
// the two threads share.
#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>
#include <memory>

#include "engine/book.h"
#include "play/search_job.h"

class XQ;
class XQAI;

class SearchThread {
public:
    using ResultHandler = std::function<void(const SearchResult&)>;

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
    void join();

    std::unique_ptr<XQAI> engine_;
    std::unique_ptr<Book> book_;
    ResultHandler onResult_;
    SearchJob job_;
    SearchResult result_;
    int plyBefore_ = 0;

    pthread_t thread_{};
    bool started_ = false;              // thread_ names a thread not yet joined
    bool running_ = false;              // a result is outstanding
    bool stopPending_ = false;          // a stop the search may not have seen
    bool quitting_ = false;             // the process is ending
    std::atomic<bool> finished_{true};  // the thread has let go of the engine
};
