// The front end's search: one think at a time on a thread of its own, so
// that the command loop keeps answering while the engine searches.  The loop
// calls tick() every few milliseconds; tick() holds the search to its time
// plan through the two signals think listens to from other threads (the
// deadline, which ends the search after its current iteration, and the stop
// flag, which ends it at once) and notices when the answer is due.
//
// Only atomic words are shared with the thread while it runs; the result is
// read after the thread has been joined.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "frontend/time_plan.h"
#include "engine/driver.h"
#include "engine/xqai.h"

struct SearchLimits {
    int depth = 0;                // think's own depth rule: at least and then at most this
    int maxDepth = 0;             // with a clock: no iteration beyond this; 0 none
    std::uint64_t maxNodes = 0;   // no iteration after this many nodes; 0 none
    ClockState clock;             // planned when the clock starts
    bool infinite = false;        // the answer waits for stop
    bool ponder = false;          // the clock starts at ponderhit; the answer waits for it
};

struct SearchResult {
    bool moved = false;   // false: no move (none legal, or the game is full)
    MoveCode move = 0;
    int score = 0;        // think's result: for the side to move, 1 for a book move
    int depth = 0;        // depth of the last root search started, 0 for a book move
    std::uint64_t nodes = 0;
    long long milliseconds = 0;
    MoveCode line[8] = {};  // expected after the move, ended by 0
};

class SearchThread {
public:
    using IterationPrinter = std::function<void(const IterationReport&)>;

    SearchThread() = default;
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;
    ~SearchThread();

    // Starts searching e, which must already stand at the position and is
    // the thread's until collect().  printer runs on the search thread after
    // each finished iteration (may be empty).
    void start(XQAI& e, const SearchLimits& limits, IterationPrinter printer);

    // A search was started and its result not yet collected.
    bool active() const { return thread_.joinable(); }
    bool pondering() const { return active() && ponder_; }
    bool analysing() const { return active() && limits_.infinite; }

    // Enforces the plan; call often while active.
    void tick();
    // The search has ended and its answer is due (not held for stop or
    // ponderhit).
    bool answerDue() const;
    // Waits for the thread and hands over its result.
    SearchResult collect();

    // Stop now; the answer is due as soon as the search has unwound.
    void stop();
    // The pondered move was played: the clock starts now; the plan comes
    // from clock when given, else from the limits the search began with.
    void ponderhit(const ClockState* clock = nullptr);

    // The plan of a search whose clock runs (unlimited before ponderhit).
    const TimePlan& plan() const { return plan_; }

    // Milliseconds since the search (or, after ponderhit, its clock) began.
    long long elapsedMs() const;
    // Depth and nodes of the last finished iteration, for status lines.
    int lastDepth() const { return lastDepth_.load(std::memory_order_relaxed); }
    std::uint64_t lastNodes() const { return lastNodes_.load(std::memory_order_relaxed); }

private:
    static void onIteration(const IterationReport& report);
    void run(XQAI* e);
    void startClock();

    std::thread thread_;
    XQAI* engine_ = nullptr;
    SearchLimits limits_;
    IterationPrinter printer_;
    TimePlan plan_;
    bool ponder_ = false;
    bool clockRunning_ = false;
    bool stopWanted_ = false;
    long long pondered_ = 0;  // milliseconds searched before ponderhit
    std::chrono::steady_clock::time_point begin_;
    SearchResult result_;  // written by the thread before finished_
    std::atomic<bool> finished_{false};
    std::atomic<int> lastDepth_{0};
    std::atomic<std::uint64_t> lastNodes_{0};
};
