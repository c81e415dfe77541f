// The search thread and its clock.
#include "frontend/search_thread.h"

#include "engine/search.h"

namespace {

// The search whose iterations the iteration hook reports.  Set before the thread
// starts and cleared after it is joined, so the thread only reads it.
SearchThread* reporting = nullptr;

// Depths 3 and 4 are searched in full before the timed iterations, and
// their best move is the first that is sure to be legal here: stopping
// earlier would leave think a root move of some other position.
constexpr int kFirstStoppableDepth = 5;

}  // namespace

SearchThread::~SearchThread() {
    if (active()) {
        stop();
        while (!finished_.load(std::memory_order_acquire)) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        collect();
    }
}

void SearchThread::start(XQAI& e, const SearchLimits& limits, IterationPrinter printer) {
    engine_ = &e;
    limits_ = limits;
    printer_ = std::move(printer);
    ponder_ = limits.ponder;
    stopWanted_ = false;
    clockRunning_ = false;
    pondered_ = 0;
    plan_ = TimePlan{};
    result_ = SearchResult{};
    finished_.store(false, std::memory_order_relaxed);
    lastDepth_.store(0, std::memory_order_relaxed);
    lastNodes_.store(0, std::memory_order_relaxed);
    // Signals left over from an earlier think (a book move leaves them) must
    // not end this one.
    engineState.deadline.store(0, std::memory_order_relaxed);
    e.rootDepth.store(0, std::memory_order_relaxed);
    engineState.expectedLine[0] = 0;
    engineState.searchNodeCount = 0;
    begin_ = std::chrono::steady_clock::now();
    if (!ponder_) startClock();
    // Without anything to show or to limit, think runs without the hook,
    // as the bench's searches do.
    if (printer_ || limits.maxDepth > 0 || limits.maxNodes > 0) {
        reporting = this;
        engineState.setOnIteration(&SearchThread::onIteration);
    }
    thread_ = std::thread(&SearchThread::run, this, &e);
}

void SearchThread::startClock() {
    begin_ = std::chrono::steady_clock::now();
    clockRunning_ = true;
    plan_ = limits_.infinite ? TimePlan{} : planMove(limits_.clock);
}

void SearchThread::run(XQAI* e) {
    const int startPly = e->ply;
    const auto t0 = std::chrono::steady_clock::now();
    // A depth of its own makes think stop there; otherwise only the signals
    // and a decisive score end it.
    const int score = limits_.depth > 0 ? think(*e, limits_.depth, 0) : think(*e, 1, 9999);
    const auto t1 = std::chrono::steady_clock::now();
    result_.score = score;
    result_.depth = e->rootDepth.load(std::memory_order_relaxed);
    result_.nodes = engineState.searchNodeCount;
    result_.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count();
    result_.moved = e->ply == startPly + 1;
    if (result_.moved) {
        const MoveEntry& made = e->history[startPly];
        result_.move = moveCode(made);
        for (int i = 0; i < 8; ++i) result_.line[i] = engineState.expectedLine[i];
        result_.line[7] = 0;
    }
    finished_.store(true, std::memory_order_release);
}

void SearchThread::onIteration(const IterationReport& report) {
    SearchThread* self = reporting;
    if (self == nullptr) return;
    self->lastDepth_.store(report.depth, std::memory_order_relaxed);
    self->lastNodes_.store(report.nodes, std::memory_order_relaxed);
    const SearchLimits& limits = self->limits_;
    // Any time in the past: think ends after the iteration now finishing.
    if ((limits.maxDepth > 0 && report.depth >= limits.maxDepth) ||
        (limits.maxNodes > 0 && report.nodes >= limits.maxNodes))
        engineState.deadline.store(1, std::memory_order_relaxed);
    if (self->printer_) self->printer_(report);
}

void SearchThread::tick() {
    if (!active() || finished_.load(std::memory_order_acquire)) return;
    if (clockRunning_) {
        const long long elapsed = elapsedMs();
        if (plan_.softMs >= 0 && elapsed + pondered_ >= plan_.softMs)
            engineState.deadline.store(1, std::memory_order_relaxed);
        if (plan_.hardMs >= 0 && elapsed >= plan_.hardMs) stopWanted_ = true;
    }
    // think clears the flag as it begins, so the request is repeated until
    // the search has ended.
    if (stopWanted_ && engine_->rootDepth.load(std::memory_order_relaxed) >= kFirstStoppableDepth)
        engine_->stopFlag.store(1, std::memory_order_relaxed);
}

bool SearchThread::answerDue() const {
    if (!active() || !finished_.load(std::memory_order_acquire)) return false;
    // A search that ends early (a mate found) keeps its answer until the
    // other program asks for it.
    return !(ponder_ || limits_.infinite) || stopWanted_;
}

SearchResult SearchThread::collect() {
    if (thread_.joinable()) thread_.join();
    reporting = nullptr;
    engineState.setOnIteration(nullptr);
    ponder_ = false;
    return result_;
}

void SearchThread::stop() {
    if (!active()) return;
    stopWanted_ = true;
    tick();
}

void SearchThread::ponderhit(const ClockState* clock) {
    if (!active() || !ponder_) return;
    if (clock != nullptr) limits_.clock = *clock;
    ponder_ = false;
    // The search so far was made on the right position: it counts towards
    // the point after which no new iteration begins, and once it is as long
    // as the move's whole target the answer is due at once.  The hard limit
    // counts from now, as the clock does.
    const long long pondered = elapsedMs();
    startClock();
    pondered_ = pondered;
    if (plan_.softMs >= 0 && pondered >= 2 * plan_.softMs) stopWanted_ = true;
    tick();
}

long long SearchThread::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 begin_)
        .count();
}
