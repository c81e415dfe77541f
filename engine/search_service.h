// SearchService: the one way both programs search.  It owns one thread that
// sleeps on a condition variable until start() hands it a position, runs the
// Searcher on it and hands back the outcome through the result callback, on
// that thread.  The window posts what it receives to its main thread; the
// engine front end prints it.
//
// start() clears the stop before the search begins, so a stop() that comes
// at any time after start() ends that search; the outcome always carries a
// legal move when the position has one (the legal moves are made before the
// search begins).  A search whose result waits (infinite analysis, a ponder)
// runs to its end and then keeps its outcome until stop() or ponderhit().
//
// Every member is for the caller's thread (one thread: the window's main
// thread or the front end's input loop); the callbacks run on the service's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/searcher.h"
#include "position/xq.h"

class SearchService {
public:
    using IterationSink = Searcher::IterationSink;
    using ResultSink = std::function<void(const SearchOutcome&)>;
    struct Callbacks {
        IterationSink onIteration;  // after each finished iteration; may be empty
        ResultSink onResult;        // once per start, after the search; may be empty
    };

    explicit SearchService(std::unique_ptr<Searcher> searcher);
    ~SearchService();  // stops a running search, drops its result, ends the thread
    SearchService(const SearchService&) = delete;
    SearchService& operator=(const SearchService&) = delete;

    // The searcher used from the next start on (a running search is stopped
    // and waited for first); the one it replaces is handed back.
    std::unique_ptr<Searcher> setSearcher(std::unique_ptr<Searcher> searcher);
    Searcher& searcher() { return *searcher_; }

    // Searches game's current position.  A search still running is stopped
    // and its result delivered first.
    void start(const XQ& game, const SearchLimits& limits, Callbacks callbacks);
    // Ends the running search where it stands and releases a waiting result.
    // Harmless when nothing runs.
    void stop();
    // The pondered move was played: the search goes on as a normal one with
    // these limits counted from now (-1 none), and its result no longer waits
    // (unless the search is infinite).
    void ponderhit(std::int64_t softMs, std::int64_t hardMs);
    // A new soft limit, counted from the start of the search: no iteration
    // begins after it.
    void setSoftLimit(std::int64_t msFromStart);
    // Blocks until the result callback of the last start has returned.
    void wait();

    // From start until the result callback has returned.
    bool busy() const;
    // The running search is a ponder that has not had its ponderhit.
    bool pondering() const;
    bool infinite() const;
    const SearchSignals& signals() const { return signals_; }
    // The legal move the running search falls back on (0: none).
    MoveCode fallbackMove() const { return fallback_; }

private:
    void run();

    std::unique_ptr<Searcher> searcher_;
    SearchSignals signals_;
    XQ game_;
    SearchLimits limits_;
    Callbacks callbacks_;
    MoveCode fallback_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool job_ = false;      // a start waits for the thread
    bool busy_ = false;     // a start has not been answered yet
    bool hold_ = false;     // the outcome waits for stop or ponderhit
    bool ponder_ = false;   // a ponder before its ponderhit
    bool quit_ = false;
    bool deliver_ = true;   // false: the result is dropped (destruction)
    std::thread thread_;
};
