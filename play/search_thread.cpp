// The window's side of the search service; see search_thread.h.
#include "play/search_thread.h"

#include <FL/Fl.H>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/classic_searcher.h"
#include "engine/state.h"
#include "play/engine_choice.h"
#include "position/xq.h"

namespace {

// The engine's messages go to the newest SearchThread; only one searches at
// a time in the window program.
SearchThread* g_collector = nullptr;

void nothing(void*) {}

}  // namespace

SearchThread::SearchThread(ResultHandler onResult, std::unique_ptr<Book> book)
    : service_(std::make_unique<ClassicSearcher>()),
      book_(std::move(book)),
      onResult_(std::move(onResult)) {
    g_collector = this;
    engineState.setOnMessage(collectMessage);
    for (IterationSlot& slot : slots_) slot.owner = this;
}

SearchThread::~SearchThread() {
    shutdown();
    if (g_collector == this) {
        g_collector = nullptr;
        engineState.setOnMessage(nullptr);
    }
}

// On the service's thread, while it searches.
void SearchThread::collectMessage(const char* text) {
    SearchThread* t = g_collector;
    if (!t) return;
    std::lock_guard<std::mutex> lock(t->resultMutex_);
    const std::size_t used = std::strlen(t->messages_);
    std::snprintf(t->messages_ + used, sizeof t->messages_ - used, "%s", text);
}

void SearchThread::collectIteration(const SearchIteration& it) {
    IterationSlot& slot = slots_[nextSlot_];
    if (slot.filled.load(std::memory_order_acquire)) return;
    nextSlot_ = (nextSlot_ + 1) % kIterationSlots;
    slot.generation = searchGeneration_;
    IterationLine& line = slot.line;
    line.depth = it.depth;
    // The score as the window has always shown it: mates counted from the
    // start of the game.
    line.score = legacyScore(it.score, root_.ply);
    line.nodes = it.nodes;
    line.milliseconds = static_cast<int>(it.milliseconds);
    int n = 0;
    for (; n < kIterationLineMoves && it.line[n] != 0; ++n) line.moves[n] = it.line[n];
    line.moves[n] = 0;
    slot.filled.store(true, std::memory_order_release);
    if (Fl::awake(deliverIteration, &slot) != 0) slot.filled.store(false, std::memory_order_relaxed);
}

void SearchThread::deliverIteration(void* data) {
    IterationSlot& slot = *static_cast<IterationSlot*>(data);
    if (!slot.filled.load(std::memory_order_acquire)) return;
    SearchThread& t = *slot.owner;
    const IterationLine line = slot.line;
    const bool current = slot.generation == t.generation_ && t.running_;
    slot.filled.store(false, std::memory_order_release);
    if (current && t.onIteration_) t.onIteration_(line);
}

SearchStart SearchThread::start(const XQ& game, const SearchJob& job) {
    if (running_ || quitting_) return SearchStart::NoThread;
    // The engine's own search waits while the board shows a position with
    // the other side to move.
    if (!job.ponder && (game.ply & 1) != job.engineSide) return SearchStart::WrongSide;
    // Its move, and a ponder's answer, are made at the end of the game, so
    // that is the position they search, whatever earlier position the board
    // shows.  A hint is advice on the position shown.
    XQ searched(game);
    if (!job.hint && !job.analysis) searched.gotoEnd();
    searched.historyLength = searched.ply;
    if (job.ponder && !searched.makeMove(moveFrom(job.guess), moveTo(job.guess), XQ::kValidate))
        return SearchStart::GuessRefused;
    if ((searched.ply & 1) != job.engineSide) return SearchStart::WrongSide;

    root_.copyFrom(searched);
    rootGamePly_ = game.ply;
    ++generation_;
    searchGeneration_ = generation_;
    // The toolkit makes its queue of awake callbacks at the first one; made
    // here, the search's hand-overs allocate nothing.  Not before the main
    // thread has taken the lock once: until then the toolkit has no pipe to
    // wake itself through, and the wake-up would go to standard input.
    static bool awakeQueueMade = false;
    if (!awakeQueueMade) {
        Fl::awake(nothing, nullptr);
        awakeQueueMade = true;
    }

    // The menu's engine choice for the side searched, as it stands when the
    // search begins.
    const EngineSettings& choice = windowEngineChoice().side[job.engineSide == 1 ? 1 : 0];
    useChosenSearcher(service_, searcherInUse_, choice, &spare_);
    SearchLimits limits = choiceSearchLimits(job, choice);
    limits.book = job.analysis ? nullptr : book_.get();
    SearchService::Callbacks callbacks;
    // The hand-over of the iterations costs nothing a hint needs.
    if (!job.hint && onIteration_)
        callbacks.onIteration = [this](const SearchIteration& it) { collectIteration(it); };
    callbacks.onResult = [this](const SearchOutcome& o) { collectResult(o); };

    job_ = job;
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        result_ = SearchResult();
        messages_[0] = '\0';
    }
    stopPending_ = false;
    running_ = true;
    dropped_ = false;
    startedAt_ = std::time(nullptr);
    service_.start(root_, limits, callbacks);
    return SearchStart::Started;
}

bool SearchThread::searching() const {
    return running_ && service_.busy() && !service_.signals().stop.load(std::memory_order_relaxed);
}

int SearchThread::rootDepth() const { return service_.signals().depth.load(std::memory_order_relaxed); }

void SearchThread::setDeadline(std::time_t seconds) {
    const std::int64_t fromNow = 1000LL * (seconds - std::time(nullptr));
    service_.setSoftLimit(std::max<std::int64_t>(0, service_.signals().elapsedMs() + fromNow));
}

void SearchThread::setSoftLimitFromNow(std::int64_t ms) {
    service_.setSoftLimit(service_.signals().elapsedMs() + std::max<std::int64_t>(0, ms));
}

std::time_t SearchThread::nextIterationEnd() const {
    const std::int64_t ms = service_.signals().nextIterationEndMs.load(std::memory_order_relaxed);
    return ms == 0 ? 0 : startedAt_ + static_cast<std::time_t>(ms / 1000);
}

void SearchThread::requestStop() {
    service_.stop();
    if (running_) stopPending_ = true;
}

void SearchThread::reapplyStop() {
    if (stopPending_ && running_) service_.stop();
}

// On the service's thread, once the search has ended.
void SearchThread::collectResult(const SearchOutcome& o) {
    if (dropped_) return;
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        SearchResult& r = result_;
        r.searched = o.move != 0;
        r.hadMoves = o.move != 0;
        r.move = o.move;
        r.score = o.book ? 1 : legacyScore(o.score, root_.ply);
        r.ply = root_.ply + (o.move != 0 ? 1 : 0);
        r.depth = o.depth;
        r.finished = std::time(nullptr);
        std::copy(std::begin(o.line), std::end(o.line), r.expectedLine);
        r.expectedLine[7] = 0;
        std::memcpy(r.messages, messages_, sizeof r.messages);
    }
    // The ring of waiting callbacks is full only while the main loop is far
    // behind; the result must not be lost, or no search would start again.
    while (Fl::awake(deliver, this) != 0) usleep(1000);
}

void SearchThread::deliver(void* self) {
    SearchThread& t = *static_cast<SearchThread*>(self);
    if (!t.running_) return;  // shut down meanwhile
    t.running_ = false;
    ++t.generation_;
    SearchResult r;
    {
        std::lock_guard<std::mutex> lock(t.resultMutex_);
        r = t.result_;
    }
    // The move's text comes from a buffer that the window's move list shares,
    // so it is made here on the main thread.
    if (r.move != 0) {
        XQ after(t.root_);
        if (after.makeMove(moveFrom(r.move), moveTo(r.move), XQ::kValidate)) {
            std::strncpy(r.text, after.moveText(-1), sizeof r.text - 1);
            r.text[sizeof r.text - 1] = '\0';
        }
    }
    t.onResult_(r);
}

void SearchThread::shutdown() {
    quitting_ = true;
    dropped_ = true;
    service_.stop();
    service_.wait();
    running_ = false;
}
