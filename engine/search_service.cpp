// The search service's thread and its hand-over; see search_service.h.
#include "engine/search_service.h"

#include <algorithm>
#include <utility>

#include "position/legal.h"

namespace {

bool listed(const std::vector<MoveCode>& moves, MoveCode m) {
    return std::find(moves.begin(), moves.end(), m) != moves.end();
}

// The legal moves the search may choose from: those of searchMoves when it
// names any, never a banned one.  When the limits leave none, every legal
// move counts again, so that a legal move is always ready.
int allowedMoves(XQ& game, const SearchLimits& limits, MoveCode out[kMaxLegalMoves]) {
    MoveCode legal[kMaxLegalMoves];
    const int n = generateLegalMoves(game, legal);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!limits.searchMoves.empty() && !listed(limits.searchMoves, legal[i])) continue;
        if (listed(limits.bannedMoves, legal[i])) continue;
        out[count++] = legal[i];
    }
    if (count == 0) std::copy(legal, legal + n, out), count = n;
    return count;
}

}  // namespace

SearchService::SearchService(std::unique_ptr<Searcher> searcher)
    : searcher_(std::move(searcher)), thread_(&SearchService::run, this) {}

SearchService::~SearchService() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliver_ = false;
        quit_ = true;
        hold_ = false;
        signals_.stop.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
    thread_.join();
}

std::unique_ptr<Searcher> SearchService::setSearcher(std::unique_ptr<Searcher> searcher) {
    stop();
    wait();
    searcher_.swap(searcher);
    return searcher;
}

void SearchService::start(const XQ& game, const SearchLimits& limits, Callbacks callbacks) {
    stop();
    wait();
    game_ = game;
    limits_ = limits;
    callbacks_ = std::move(callbacks);
    MoveCode moves[kMaxLegalMoves];
    fallback_ = allowedMoves(game_, limits_, moves) > 0 ? moves[0] : 0;
    // The only place the stop is cleared: a stop from now on ends this search.
    signals_.stop.store(false, std::memory_order_relaxed);
    const bool timed = !limits.ponder;
    signals_.softMs.store(timed ? limits.softMs : -1, std::memory_order_relaxed);
    signals_.hardMs.store(timed ? limits.hardMs : -1, std::memory_order_relaxed);
    signals_.depth.store(0, std::memory_order_relaxed);
    signals_.nodes.store(0, std::memory_order_relaxed);
    signals_.nextIterationEndMs.store(0, std::memory_order_relaxed);
    signals_.start = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = true;
        job_ = true;
        hold_ = limits.infinite || limits.ponder;
        ponder_ = limits.ponder;
    }
    wake_.notify_all();
}

void SearchService::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!busy_) return;
        signals_.stop.store(true, std::memory_order_relaxed);
        hold_ = false;
        ponder_ = false;
    }
    wake_.notify_all();
}

void SearchService::ponderhit(std::int64_t softMs, std::int64_t hardMs) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!busy_ || !ponder_) return;
        const std::int64_t now = signals_.elapsedMs();
        signals_.softMs.store(softMs < 0 ? -1 : now + softMs, std::memory_order_relaxed);
        signals_.hardMs.store(hardMs < 0 ? -1 : now + hardMs, std::memory_order_relaxed);
        ponder_ = false;
        hold_ = limits_.infinite;
    }
    wake_.notify_all();
}

void SearchService::setSoftLimit(std::int64_t msFromStart) {
    signals_.softMs.store(msFromStart, std::memory_order_relaxed);
}

void SearchService::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
}

bool SearchService::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
}

bool SearchService::pondering() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ && ponder_;
}

bool SearchService::infinite() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ && limits_.infinite;
}

void SearchService::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return job_ || quit_; });
        if (quit_) return;
        job_ = false;
        lock.unlock();

        SearchOutcome outcome;
        if (fallback_ != 0) outcome = searcher_->search(game_, limits_, signals_, callbacks_.onIteration);
        // Whatever the searcher made of a stop at once, the answer is a
        // legal move whenever there is one.
        MoveCode moves[kMaxLegalMoves];
        const int n = allowedMoves(game_, limits_, moves);
        if (std::find(moves, moves + n, outcome.move) == moves + n) {
            outcome.move = fallback_;
            outcome.line[0] = 0;
            outcome.book = false;
        }
        if (outcome.milliseconds == 0) outcome.milliseconds = signals_.elapsedMs();

        lock.lock();
        wake_.wait(lock, [this] { return !hold_ || quit_; });
        const bool deliver = deliver_;
        lock.unlock();
        if (deliver && callbacks_.onResult) callbacks_.onResult(outcome);
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}
