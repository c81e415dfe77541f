// The search thread on its own: what it hands back through the toolkit's
// awake queue is the search's own result, a stop is never lost, and a shut
// down thread hands nothing back; the finished iterations come before the
// result, in order, and change nothing of it.
#include "play/search_thread.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/driver.h"
#include "engine/xqai.h"
#include "position/xq.h"

namespace {

constexpr double kLimit = 60;  // seconds before a wait gives up: the thread is hung

class SearchThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fl::lock();  // as the window's main thread holds it
        // No book, so no learning files: every move is searched.
        thread_ = std::make_unique<SearchThread>(
            [this](const SearchResult& r) {
                EXPECT_FALSE(thread_->running()) << "a result is handed over while running";
                results_.push_back(r);
            },
            nullptr);
    }
    // Keeps every iteration line handed over; each must come while the
    // search it belongs to runs.
    void collectIterations() {
        thread_->setIterationHandler([this](const IterationLine& line) {
            lines_.push_back(line);
            EXPECT_TRUE(thread_->running()) << "an iteration is handed over after the result";
        });
    }
    void TearDown() override {
        thread_.reset();
        Fl::unlock();
    }

    // Runs the main loop until a result arrives or the limit has passed.
    bool waitForResult() {
        const std::size_t before = results_.size();
        for (double waited = 0; results_.size() == before && waited < kLimit; waited += 0.05) {
            thread_->reapplyStop();
            Fl::wait(0.05);
        }
        return results_.size() > before;
    }

    static SearchJob own(int side, int depth, int time) {
        SearchJob job;
        job.engineSide = side;
        job.depth = depth;
        job.timeLimit = time;
        return job;
    }

    std::unique_ptr<SearchThread> thread_;
    std::vector<SearchResult> results_;
    std::vector<IterationLine> lines_;
};

XQ game_after(const std::vector<const char*>& moves) {
    XQ g;
    for (const char* m : moves) EXPECT_TRUE(g.makeMoveText(m)) << m;
    return g;
}

// What think itself makes of the game, on an engine of its own and without
// the iteration hook.
struct Direct {
    int score;
    MoveCode move;
    MoveCode expected[8];
};
Direct search_directly(const XQ& game, MoveCode guess, int depth) {
    XQAI e;
    engineState.setOnIteration(nullptr);
    loadGameIntoEngine(e, game);
    if (guess) e.makeMove(moveFrom(guess), moveTo(guess), XQAI::kGameMove);
    engineState.expectedLine[0] = 0;
    Direct d{};
    d.score = think(e, depth, 0);
    const MoveEntry& m = e.history[e.ply - 1];
    d.move = moveCode(m);
    std::memcpy(d.expected, engineState.expectedLine, sizeof d.expected);
    return d;
}

// An expected line up to its end; what lies after the 0 is left over.
std::vector<MoveCode> line(const MoveCode (&moves)[8]) {
    std::vector<MoveCode> out;
    for (MoveCode m : moves) {
        if (m == 0) break;
        out.push_back(m);
    }
    return out;
}

TEST_F(SearchThreadTest, HandsBackTheSearchsOwnResult) {
    const XQ g = game_after({"H2-E2"});
    const Direct d = search_directly(g, 0, 5);
    ASSERT_EQ(thread_->start(g, own(1, 5, 0)), SearchStart::Started);
    EXPECT_TRUE(thread_->running());
    ASSERT_TRUE(waitForResult());
    const SearchResult& r = results_.back();
    EXPECT_TRUE(r.searched);
    EXPECT_EQ(r.move, d.move);
    EXPECT_EQ(r.score, d.score);
    EXPECT_EQ(r.ply, 2);
    EXPECT_GE(r.depth, 5);
    EXPECT_EQ(line(r.expectedLine), line(d.expected));
    EXPECT_NE(r.expectedLine[0], 0);
    EXPECT_STRNE(r.text, "");
    EXPECT_STREQ(r.messages, "");
    EXPECT_FALSE(thread_->running());
    // The game handed in is the caller's and stays as it was.
    EXPECT_EQ(g.historyLength, 1);
}

TEST_F(SearchThreadTest, PondersThePositionAfterTheGuess) {
    const XQ g = game_after({"H2-E2", "H9-G7"});
    XQ after = g;
    ASSERT_TRUE(after.makeMoveText("H0-G2"));
    const MoveEntry& gm = after.history[after.ply - 1];
    const MoveCode reply = moveCode(gm);
    const Direct d = search_directly(g, reply, 5);
    SearchJob job = own(1, 5, 0);
    job.ponder = true;
    job.guess = reply;
    ASSERT_EQ(thread_->start(g, job), SearchStart::Started);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(results_.back().move, d.move);
    EXPECT_EQ(results_.back().ply, 4);
}

// The board may show an earlier position of the game (an undo, the
// navigation buttons) with the same side to move as at its end.  The move is
// made at the end, so the end is what is searched; each game is chosen so
// that the shown position's best move is another one, legal at the end too,
// which a search of the shown position would have played there.  A hint is
// the one search of the position shown.
TEST_F(SearchThreadTest, SearchesTheEndOfTheGameWhateverTheBoardShows) {
    struct Case {
        const char* what;
        std::vector<const char*> moves;
        int shownPly;
        const char* guess;  // a ponder on this reply, or nullptr
        bool hint;
    };
    const Case cases[] = {
        {"red, two plies back", {"H2-E2", "H9-G7", "H0-G2", "I9-H9"}, 2, nullptr, false},
        {"red, a mate to give at the end", {"H2-E2", "H7-E7", "E2-E6", "E9-E8"}, 2, nullptr, false},
        {"black after two undos", {"H2-E2", "H7-E7", "E2-E6"}, 1, nullptr, false},
        {"a ponder from the start shown", {"H2-E2", "H9-G7"}, 0, "H0-G2", false},
        {"a hint two plies back", {"H2-E2", "H9-G7", "H0-G2", "I9-H9"}, 2, nullptr, true},
        {"a hint with the other side to move at the end", {"H2-E2", "H7-E7", "E2-E6"}, 2,
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XQ g = game_after(c.moves);
        const int side = c.hint    ? c.shownPly & 1
                         : c.guess ? (g.historyLength + 1) & 1
                                   : g.historyLength & 1;
        MoveCode guess = 0;
        if (c.guess) {
            XQ after = g;
            ASSERT_TRUE(after.makeMoveText(c.guess));
            guess = moveCode(after.history[after.ply - 1]);
        }
        const Direct atEnd = search_directly(g, guess, 5);
        ASSERT_TRUE(g.gotoPly(c.shownPly));
        ASSERT_EQ(g.ply, c.shownPly);
        const Direct atShown = search_directly(g, guess, 5);
        ASSERT_NE(atShown.move, atEnd.move) << "the case cannot tell the two positions apart";
        const Direct& want = c.hint ? atShown : atEnd;

        SearchJob job = own(side, 5, 0);
        job.ponder = c.guess != nullptr;
        job.guess = guess;
        job.hint = c.hint;
        ASSERT_EQ(thread_->start(g, job), SearchStart::Started);
        ASSERT_TRUE(waitForResult());
        const SearchResult& r = results_.back();
        EXPECT_EQ(r.move, want.move);
        EXPECT_EQ(r.score, want.score);
        EXPECT_EQ(r.ply, (c.hint ? c.shownPly : g.historyLength) + 1 + (c.guess ? 1 : 0));
        EXPECT_EQ(line(r.expectedLine), line(want.expected));
        // The game handed in still shows the earlier position.
        EXPECT_EQ(g.ply, c.shownPly);
    }
}

TEST_F(SearchThreadTest, RefusesPositionsItCannotSearch) {
    const XQ g = game_after({"H2-E2"});
    EXPECT_EQ(thread_->start(g, own(0, 5, 0)), SearchStart::WrongSide);
    SearchJob job = own(0, 5, 0);
    job.ponder = true;
    job.guess = moveCode(0, 80);  // not a move of black
    EXPECT_EQ(thread_->start(g, job), SearchStart::GuessRefused);
    // Red is to move at the end, but the board shows black to move: the
    // engine's own search waits until a position with red to move is shown.
    XQ back = game_after({"H2-E2", "H9-G7"});
    ASSERT_TRUE(back.gotoPly(1));
    EXPECT_EQ(thread_->start(back, own(0, 5, 0)), SearchStart::WrongSide);
    EXPECT_FALSE(thread_->running());
}

TEST_F(SearchThreadTest, OneSearchAtATime) {
    const XQ g = game_after({});
    ASSERT_EQ(thread_->start(g, own(0, 30, 9999)), SearchStart::Started);
    EXPECT_EQ(thread_->start(g, own(0, 5, 0)), SearchStart::NoThread);
    thread_->requestStop();
    EXPECT_TRUE(thread_->stopPending());
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(results_.size(), 1u);
}

// A stop right after the start ends a search that would otherwise run for
// hours, which then hands back a legal move.
TEST_F(SearchThreadTest, AnEarlyStopIsNotLost) {
    const XQ g = game_after({});
    ASSERT_EQ(thread_->start(g, own(0, 30, 9999)), SearchStart::Started);
    thread_->requestStop();
    ASSERT_TRUE(waitForResult());
    const SearchResult& r = results_.back();
    EXPECT_NE(r.move, 0);
    if (!r.searched) {
        EXPECT_TRUE(r.hadMoves);
    }
    XQ check = g;
    EXPECT_TRUE(check.makeMove(moveFrom(r.move), moveTo(r.move), XQ::kValidate))
        << "not a legal move: " << r.move;
}

TEST_F(SearchThreadTest, ShutdownEndsALongSearchAndHandsBackNothing) {
    const XQ g = game_after({});
    SearchJob job = own(0, 30, 9999);
    ASSERT_EQ(thread_->start(g, job), SearchStart::Started);
    for (double waited = 0; !thread_->searching() && waited < kLimit; waited += 0.01)
        Fl::wait(0.01);
    ASSERT_TRUE(thread_->searching());
    thread_->shutdown();
    EXPECT_FALSE(thread_->running());
    EXPECT_FALSE(thread_->searching());
    for (int i = 0; i < 5; ++i) Fl::wait(0.05);
    EXPECT_TRUE(results_.empty());
    EXPECT_EQ(thread_->start(g, own(0, 5, 0)), SearchStart::NoThread);
}

// Shut down right after the start: the search ends and hands back nothing.
TEST_F(SearchThreadTest, ShutdownRightAfterTheStart) {
    const XQ g = game_after({});
    ASSERT_EQ(thread_->start(g, own(0, 30, 9999)), SearchStart::Started);
    thread_->shutdown();
    EXPECT_FALSE(thread_->running());
    for (int i = 0; i < 5; ++i) Fl::wait(0.05);
    EXPECT_TRUE(results_.empty());
}

// Depths 3 and 4 and then every depth up to the one asked for, each line
// starting with a move of the position searched; the last is the move the
// result plays, and the result is the one a search without the hook finds.
TEST_F(SearchThreadTest, HandsOverEachIterationBeforeTheResult) {
    collectIterations();
    const struct {
        std::vector<const char*> played;
        MoveCode guess;
    } cases[] = {{{"H2-E2"}, 0}, {{"H2-E2", "H9-G7"}, moveCode(squareOf(0, 7), squareOf(2, 6))}};
    for (const auto& c : cases) {
        lines_.clear();
        results_.clear();
        const XQ g = game_after(c.played);
        const Direct d = search_directly(g, c.guess, 6);
        SearchJob job = own(1, 6, 0);
        job.ponder = c.guess != 0;
        job.guess = c.guess;
        ASSERT_EQ(thread_->start(g, job), SearchStart::Started);
        ASSERT_TRUE(waitForResult());
        const SearchResult& r = results_.back();
        EXPECT_EQ(r.move, d.move);
        EXPECT_EQ(r.score, d.score);
        EXPECT_EQ(line(r.expectedLine), line(d.expected));

        ASSERT_EQ(lines_.size(), 4u) << "depths 3, 4, 5 and 6";
        XQ root = g;
        if (c.guess) {
            ASSERT_TRUE(root.makeMove(moveFrom(c.guess), moveTo(c.guess), XQ::kValidate));
        }
        EXPECT_EQ(thread_->rootGamePly(), g.ply);
        EXPECT_EQ(thread_->root().ply, root.ply);
        EXPECT_EQ(0, std::memcmp(thread_->root().board, root.board, sizeof root.board));
        std::uint64_t nodes = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const IterationLine& line = lines_[i];
            EXPECT_EQ(line.depth, static_cast<int>(i) + 3);
            EXPECT_GT(line.nodes, nodes) << "the nodes count the whole search";
            nodes = line.nodes;
            XQ check = root;
            ASSERT_NE(line.moves[0], 0);
            EXPECT_TRUE(check.makeMove(moveFrom(line.moves[0]), moveTo(line.moves[0]), XQ::kValidate))
                << "depth " << line.depth << ": not a move of the root";
        }
        EXPECT_EQ(lines_.back().moves[0], r.move);
        EXPECT_EQ(lines_.back().score, r.score);
        // The line after the move is the expected line the result carries.
        for (int i = 0; i < 7 && r.expectedLine[i] != 0; ++i)
            EXPECT_EQ(lines_.back().moves[i + 1], r.expectedLine[i]) << "move " << i + 1;
    }
}

TEST_F(SearchThreadTest, AHintHandsOverNoIteration) {
    collectIterations();
    SearchJob job = own(1, 5, 0);
    job.hint = true;
    ASSERT_EQ(thread_->start(game_after({"H2-E2"}), job), SearchStart::Started);
    ASSERT_TRUE(waitForResult());
    EXPECT_NE(results_.back().move, 0);
    EXPECT_TRUE(lines_.empty());
}

// Lines still queued when the search is shut down are not handed over.
TEST_F(SearchThreadTest, NoIterationAfterAShutdown) {
    collectIterations();
    const XQ g = game_after({});
    ASSERT_EQ(thread_->start(g, own(0, 30, 9999)), SearchStart::Started);
    for (double waited = 0; lines_.size() < 2 && waited < kLimit; waited += 0.01) Fl::wait(0.01);
    ASSERT_GE(lines_.size(), 2u);
    thread_->shutdown();
    const std::size_t seen = lines_.size();
    for (int i = 0; i < 5; ++i) Fl::wait(0.05);
    EXPECT_EQ(lines_.size(), seen);
    EXPECT_TRUE(results_.empty());
}

}  // namespace
