// The transposition tables: probe verdicts, stored bounds, the transposition
// step's choice of table and the node store's copy into the spill table.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"

namespace {

enum class Match { Same, OtherKey, OtherSide, Empty };

struct ProbeCase {
    const char* name;
    Match match;
    int depth, upper, lower, move;  // the stored entry
    int alpha, beta, d;             // the probe
    int verdict;
};

// An engine one move into the game, so that its key is not zero.
struct Position {
    XQAI e;
    Position() { e.makeMove(25, 22, XQAI::kGameMove); }
};

HashEntry entryFor(const XQAI& e, const ProbeCase& c) {
    HashEntry h{};
    const std::uint64_t key = e.sideKey() ^ (c.match == Match::OtherKey ? 1ull << 40 : 0);
    h.keyLow = static_cast<std::uint32_t>(key);
    h.keyHigh = static_cast<std::uint32_t>(key >> 32);
    h.side = static_cast<std::uint8_t>(c.match == Match::Empty       ? kEmptySide
                                       : c.match == Match::OtherSide ? (e.ply & 1) ^ 1
                                                                     : e.ply & 1);
    h.depth = static_cast<std::int8_t>(c.depth);
    h.upper = static_cast<std::int16_t>(c.upper);
    h.lower = static_cast<std::int16_t>(c.lower);
    h.move = static_cast<std::uint16_t>(c.move);
    return h;
}

class Probe : public testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, Verdict) {
    Position p;
    const ProbeCase& c = GetParam();
    EXPECT_EQ(c.verdict, probeEntry(entryFor(p.e, c), p.e, c.alpha, c.beta, c.d));
}

constexpr int kMove = mv(19, 22);

INSTANTIATE_TEST_SUITE_P(
    Verdicts, Probe,
    testing::Values(
        ProbeCase{"Empty", Match::Empty, 5, 100, 100, kMove, -50, 50, 3, 4},
        ProbeCase{"OtherKeyShallower", Match::OtherKey, 2, 100, 100, kMove, -50, 50, 3, 4},
        ProbeCase{"OtherKeyDeeper", Match::OtherKey, 5, 100, 100, kMove, -50, 50, 3, 0},
        ProbeCase{"OtherKeySameDepth", Match::OtherKey, 3, 100, 100, kMove, -50, 50, 3, 0},
        ProbeCase{"OtherSideDeeper", Match::OtherSide, 5, 100, 100, kMove, -50, 50, 3, 0},
        ProbeCase{"DecisiveUpperAnyDepth", Match::Same, 1, -9000, -20000, 0, -50, 50, 6, 1},
        ProbeCase{"DecisiveLowerAnyDepth", Match::Same, 1, 20000, 9000, 0, -50, 50, 6, 2},
        ProbeCase{"DecisiveUpperAboveAlpha", Match::Same, 1, -9000, -20000, kMove, -9500, 50, 6, 6},
        ProbeCase{"ShallowerBoundNeverCuts", Match::Same, 2, -100, -20000, kMove, -50, 50, 3, 6},
        ProbeCase{"ShallowerWithoutMove", Match::Same, 2, 100, 100, 0, -50, 50, 3, 4},
        ProbeCase{"UpperAtAlphaCuts", Match::Same, 3, -50, -20000, kMove, -50, 50, 3, 1},
        ProbeCase{"LowerAtBetaCuts", Match::Same, 4, 20000, 50, kMove, -50, 50, 3, 2},
        ProbeCase{"ExactInsideCuts", Match::Same, 3, 10, 10, kMove, -50, 50, 3, 1},
        ProbeCase{"DeeperNoCutWithMove", Match::Same, 5, 100, -100, kMove, -50, 50, 3, 5},
        ProbeCase{"DeeperNoCutNoMove", Match::Same, 5, 100, -100, 0, -50, 50, 3, 0},
        ProbeCase{"SameDepthWithMove", Match::Same, 3, 100, -100, kMove, -50, 50, 3, 6},
        ProbeCase{"SameDepthNarrows", Match::Same, 3, 40, -30, 0, -50, 50, 3, 3}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

struct StoreCase {
    const char* name;
    int alpha, beta, depth, score;
    int upper, lower, side;  // side -1: the side to move
};

class Store : public testing::TestWithParam<StoreCase> {};

TEST_P(Store, Bounds) {
    Position p;
    const StoreCase& c = GetParam();
    HashEntry h;
    std::memset(&h, 0x5a, sizeof h);
    EXPECT_EQ(c.score, storeEntry(h, p.e, c.alpha, c.beta, c.depth, c.score, kMove));
    EXPECT_EQ(c.upper, h.upper);
    EXPECT_EQ(c.lower, h.lower);
    EXPECT_EQ(c.side < 0 ? p.e.ply & 1 : c.side, h.side);
    // Black to move: the key halves as they are.
    const std::uint64_t key = p.e.plyKey[p.e.ply];
    EXPECT_EQ(static_cast<std::uint32_t>(key), h.keyLow);
    EXPECT_EQ(static_cast<std::uint32_t>(key >> 32), h.keyHigh);
    if (c.side < 0) {
        EXPECT_EQ(c.depth, h.depth);
        EXPECT_EQ(kMove, h.move);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, Store,
    testing::Values(StoreCase{"Exact", -50, 50, 3, 10, 10, 10, -1},
                    StoreCase{"FailLow", -50, 50, 3, -50, -50, -20000, -1},
                    StoreCase{"FailHigh", -50, 50, 3, 50, 20000, 50, -1},
                    StoreCase{"FarAboveBeta", -50, 50, 3, 9000, 20000, 9000, -1},
                    StoreCase{"NegativeDepthEmpties", -50, 50, -1, 10, 20000, -20000, 255}),
    [](const testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

TEST(Store, RedToMoveUsesTheComplement) {
    XQAI e;
    e.makeMove(25, 22, XQAI::kGameMove);
    e.makeMove(82, 65, XQAI::kGameMove);
    HashEntry h{};
    storeEntry(h, e, -50, 50, 2, 0, 0);
    EXPECT_EQ(~static_cast<std::uint32_t>(e.plyKey[2]), h.keyLow);
    EXPECT_EQ(~static_cast<std::uint32_t>(e.plyKey[2] >> 32), h.keyHigh);
    EXPECT_EQ(0, h.side);
}

class Step : public testing::Test {
protected:
    void SetUp() override {
        clearTables();
        e.makeMove(25, 22, XQAI::kGameMove);
        index = tableIndex(e.sideKey());
    }
    HashEntry& mainEntry() { return mainTable[index]; }
    HashEntry& spillEntry() { return spillTable[index]; }
    // An entry of this position with the given depth, bounds and move.
    void setEntry(HashEntry& h, int depth, int upper, int lower, MoveCode move) {
        storeEntry(h, e, -kInfinity, kInfinity, depth, 0, move);
        h.upper = static_cast<std::int16_t>(upper);
        h.lower = static_cast<std::int16_t>(lower);
    }
    // A depth-6 main entry with a move and bounds that do not cut: it stays.
    void keepDeeperMainEntry() { setEntry(mainEntry(), 6, 100, -100, kMove); }

    XQAI e;
    int index = 0;
    int alpha = -50, beta = 50;
    MoveCode hashMove = 1;
    StorePlace place;
    int value = 0;
};

TEST_F(Step, EmptyTablesStoreIntoMainAndPushTheOldEntryToSpill) {
    EXPECT_FALSE(transpositionStep(e, alpha, beta, 3, hashMove, place, value));
    EXPECT_EQ(0, hashMove);
    EXPECT_TRUE(place.main);
    EXPECT_EQ(index, place.index);
    storeEntry(mainEntry(), e, -50, 50, 2, 7, kMove);
    const HashEntry old = mainEntry();
    nodeStore(place, e, -50, 50, 3, 20, mv(1, 20));
    EXPECT_EQ(0, std::memcmp(&old, &spillEntry(), sizeof old));
    EXPECT_EQ(20, mainEntry().upper);
    EXPECT_EQ(3, mainEntry().depth);
    EXPECT_EQ(mv(1, 20), mainEntry().move);
}

TEST_F(Step, DeeperEntryStaysAndTheNodeStoresIntoSpill) {
    keepDeeperMainEntry();
    EXPECT_FALSE(transpositionStep(e, alpha, beta, 3, hashMove, place, value));
    EXPECT_EQ(kMove, hashMove);
    EXPECT_FALSE(place.main);
    const HashEntry deep = mainEntry();
    nodeStore(place, e, -50, 50, 3, 12, mv(1, 20));
    EXPECT_EQ(0, std::memcmp(&deep, &mainEntry(), sizeof deep));
    EXPECT_EQ(12, spillEntry().upper);
    EXPECT_EQ(12, spillEntry().lower);
}

TEST_F(Step, SpillBoundEndsTheNode) {
    keepDeeperMainEntry();
    storeEntry(spillEntry(), e, -50, 50, 3, 70, mv(1, 20));  // lower bound 70 at depth 3
    EXPECT_TRUE(transpositionStep(e, alpha, beta, 3, hashMove, place, value));
    EXPECT_EQ(70, value);
}

TEST_F(Step, SpillNarrowingDropsTheMainMove) {
    keepDeeperMainEntry();
    setEntry(spillEntry(), 3, 30, -20, 0);
    EXPECT_FALSE(transpositionStep(e, alpha, beta, 3, hashMove, place, value));
    EXPECT_EQ(-20, alpha);
    EXPECT_EQ(30, beta);
    EXPECT_EQ(0, hashMove);
    EXPECT_FALSE(place.main);
}

TEST_F(Step, MainNarrowsTheWindow) {
    setEntry(mainEntry(), 3, 40, -10, 0);
    EXPECT_FALSE(transpositionStep(e, alpha, beta, 3, hashMove, place, value));
    EXPECT_EQ(-10, alpha);
    EXPECT_EQ(40, beta);
    EXPECT_TRUE(place.main);
}

TEST_F(Step, ClearedEntryIsEmptyToTheSearchButFoundForTheLine) {
    storeEntry(mainEntry(), e, -50, 50, 4, 10, kMove);
    ASSERT_NE(nullptr, findLineEntry(e.sideKey()));
    clearTables();
    EXPECT_EQ(kUseNothing, probeEntry(mainEntry(), e, -50, 50, 3));
    const HashEntry* line = findLineEntry(e.sideKey());
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(kMove, line->move);
    EXPECT_EQ(nullptr, findLineEntry(~e.sideKey()));
}

TEST(Tables, StartEmptyWithoutMoves) {
    // Probing a few indexes of a table nobody has used in this process is
    // not possible once other tests ran, so check the emptying itself.
    allocateTables();
    for (int i : {0, 1, kTableSize / 2, kTableSize - 1}) {
        EXPECT_EQ(kEmptySide, mainTable[i].side);
        EXPECT_EQ(kEmptySide, spillTable[i].side);
        EXPECT_EQ(0, mainTable[i].move);
        EXPECT_EQ(20000, mainTable[i].upper);
        EXPECT_EQ(-20000, spillTable[i].lower);
    }
}

}  // namespace
