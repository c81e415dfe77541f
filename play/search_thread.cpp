// The search thread; see search_thread.h.
#include "play/search_thread.h"

#include <FL/Fl.H>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/state.h"
#include "engine/xqai.h"
#include "position/xq.h"

namespace {

// The engine's messages and its book are those of the newest SearchThread;
// only one thread searches at a time, on the one SearchThread.
SearchThread* g_collector = nullptr;

void nothing(void*) {}

}  // namespace

SearchThread::SearchThread(ResultHandler onResult, std::unique_ptr<Book> book)
    : engine_(new XQAI()), book_(std::move(book)), onResult_(std::move(onResult)) {
    g_collector = this;
    engineState.setOnMessage(collectMessage);
    engineState.setBook(book_.get());
    for (IterationSlot& slot : slots_) slot.owner = this;
}

SearchThread::~SearchThread() {
    shutdown();
    if (g_collector == this) {
        g_collector = nullptr;
        engineState.setOnMessage(nullptr);
        engineState.setOnIteration(nullptr);
        engineState.setBook(nullptr);
    }
}

void SearchThread::collectMessage(const char* text) {
    if (!g_collector) return;
    char* buffer = g_collector->result_.messages;
    const std::size_t used = std::strlen(buffer);
    std::snprintf(buffer + used, sizeof g_collector->result_.messages - used, "%s", text);
}

void SearchThread::collectIteration(const IterationReport& report) {
    SearchThread* t = g_collector;
    if (!t) return;
    IterationSlot& slot = t->slots_[t->nextSlot_];
    if (slot.filled.load(std::memory_order_acquire)) return;
    t->nextSlot_ = (t->nextSlot_ + 1) % kIterationSlots;
    slot.generation = t->searchGeneration_;
    IterationLine& line = slot.line;
    line.depth = report.depth;
    line.score = report.score;
    line.nodes = report.nodes;
    line.milliseconds = report.milliseconds;
    int n = 0;
    for (; n < kIterationLineMoves && report.line[n] != 0; ++n) line.moves[n] = report.line[n];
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
    XQAI& e = *engine_;
    // think clears the stop when it begins and leaves it set when it ends; set
    // now, it tells that no search runs yet.
    e.stopFlag = 1;
    engineState.deadline = 0;
    // The engine's own search waits while the board shows a position with
    // the other side to move.
    if (!job.ponder && (game.ply & 1) != job.engineSide) return SearchStart::WrongSide;
    // Its move, and a ponder's answer, are made at the end of the game, so
    // that is the position they search, whatever earlier position the board
    // shows.  A hint is advice on the position shown.
    XQ searched(game);
    if (!job.hint) searched.gotoEnd();
    loadGameIntoEngine(e, searched);
    if (job.ponder && !e.makeMove(moveFrom(job.guess), moveTo(job.guess), XQAI::kGameMove))
        return SearchStart::GuessRefused;
    if ((e.ply & 1) != job.engineSide) return SearchStart::WrongSide;
    engineState.puzzleMode = job.puzzle;
    // A book move leaves the expected line as the last search left it; that
    // line belongs to another position and must not become the next guess.
    engineState.expectedLine[0] = 0;

    root_.copyFrom(e);
    root_.historyLength = root_.ply;
    rootGamePly_ = game.ply;
    ++generation_;
    searchGeneration_ = generation_;
    // The hook costs the search a walk of the table per iteration, which a
    // hint does not need.
    engineState.setOnIteration(job.hint || !onIteration_ ? nullptr : collectIteration);
    // The toolkit makes its queue of awake callbacks at the first one; made
    // here, the search's hand-overs allocate nothing.  Not before the main
    // thread has taken the lock once: until then the toolkit has no pipe to
    // wake itself through, and the wake-up would go to standard input.
    static bool awakeQueueMade = false;
    if (!awakeQueueMade) {
        Fl::awake(nothing, nullptr);
        awakeQueueMade = true;
    }
    engineState.searchNodeCount = 0;

    job_ = job;
    result_ = SearchResult();
    plyBefore_ = e.ply;
    stopPending_ = false;
    running_ = true;
    finished_ = false;
    if (pthread_create(&thread_, nullptr, engine_thread, this) != 0) {
        running_ = false;
        finished_ = true;
        std::fprintf(stderr, "zorvak: cannot start the search thread\n");
        return SearchStart::NoThread;
    }
    started_ = true;
    return SearchStart::Started;
}

bool SearchThread::searching() const { return engine_->stopFlag == 0; }

int SearchThread::rootDepth() const { return engine_->rootDepth; }

void SearchThread::requestStop() {
    engine_->stopFlag = 1;
    if (running_) stopPending_ = true;
}

void SearchThread::reapplyStop() {
    if (stopPending_ && running_ && engine_->stopFlag == 0) engine_->stopFlag = 1;
}

namespace {

// A stop that came before the first iterations ended leaves the engine
// without a move although it has legal ones.  Whether that matters is the
// main thread's to judge (it knows whether a stop was asked for and whether
// the search is still a ponder); the thread makes the best move known so far
// on the engine, so the result can carry it.
void makeBestKnownMove(XQAI& e, SearchResult& r) {
    e.rebuildOccupied();
    MoveCode moves[kMaxMoves];
    const int n = engineLegalMoves(e, moves);
    r.hadMoves = n > 0;
    if (n == 0) return;
    MoveCode pick = moves[0];
    for (int i = 0; i < n; ++i)
        if (moves[i] == e.plyBestMove[e.ply]) pick = moves[i];
    e.makeMove(moveFrom(pick), moveTo(pick), XQAI::kGameMove);
}

}  // namespace

void* SearchThread::engine_thread(void* self) {
    SearchThread& t = *static_cast<SearchThread*>(self);
    XQAI& e = *t.engine_;
    SearchResult& r = t.result_;

    r.score = think(e, t.job_.depth, t.job_.timeLimit);
    e.stopFlag = 1;  // also after a book move, which leaves it clear
    engineState.deadline = 0;
    r.finished = std::time(nullptr);
    r.searched = e.ply > t.plyBefore_;
    if (r.searched)
        std::memcpy(r.expectedLine, engineState.expectedLine, sizeof r.expectedLine);
    else
        makeBestKnownMove(e, r);
    if (e.ply > t.plyBefore_) r.move = moveCode(e.history[e.ply - 1]);
    r.ply = e.ply;
    r.depth = e.rootDepth;

    t.finished_ = true;
    // The ring of waiting callbacks is full only while the main loop is far
    // behind; the result must not be lost, or no search would start again.
    while (Fl::awake(deliver, self) != 0) usleep(1000);
    return nullptr;
}

void SearchThread::deliver(void* self) {
    SearchThread& t = *static_cast<SearchThread*>(self);
    if (!t.running_) return;  // shut down meanwhile
    // The thread's last act was Fl::awake, so this returns at once; after it
    // the engine and the result are the main thread's.
    t.join();
    t.running_ = false;
    ++t.generation_;
    SearchResult r = t.result_;
    // The move's text comes from a buffer that the window's move list shares,
    // so it is made here on the main thread.
    if (r.move != 0) {
        std::strncpy(r.text, t.engine_->moveText(-1), sizeof r.text - 1);
        r.text[sizeof r.text - 1] = '\0';
    }
    t.onResult_(r);
}

void SearchThread::join() {
    if (!started_) return;
    pthread_join(thread_, nullptr);
    started_ = false;
}

void SearchThread::shutdown() {
    quitting_ = true;
    if (!started_) return;
    requestStop();
    // A stop that came before the search began is cleared by it; set it
    // again until the thread has let go of the engine.
    for (int i = 0; !finished_ && i < 20000; ++i) {
        engine_->stopFlag = 1;
        usleep(500);
    }
    if (finished_) join();
    running_ = false;
}
