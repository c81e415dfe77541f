// The message pane's line of a finished iteration, and the check that the game
// shown still holds the position a search began from.
#include "play/iteration_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "position/coordinates.h"
#include "tests/support/encoding.h"

namespace {

XQ game_after(const std::vector<const char*>& moves) {
    XQ g;
    for (const char* m : moves) EXPECT_TRUE(g.makeMoveText(m)) << m;
    return g;
}

IterationLine iteration(int depth, int score, std::uint64_t nodes, int ms,
                        std::initializer_list<const char*> moves) {
    IterationLine line;
    line.depth = depth;
    line.score = score;
    line.nodes = nodes;
    line.milliseconds = ms;
    int n = 0;
    for (const char* m : moves) {
        line.moves[n] = parseIccs(m);
        EXPECT_NE(line.moves[n], 0) << m;
        ++n;
    }
    line.moves[n] = 0;
    return line;
}

std::string formatted(const XQ& root, const IterationLine& line, std::size_t size = 128,
                      bool ponder = false) {
    std::vector<char> out(size + 1, '#');  // one byte past the end, to see an overrun
    format_iteration_line(root, line, out.data(), size, ponder);
    EXPECT_EQ(out[size], '#') << "written past the end";
    return big5ToUtf8(std::string(out.data()));
}

struct FormatCase {
    const char* what;
    std::vector<const char*> played;  // the root: the start and these moves
    IterationLine line;
    std::size_t size;
    const char* expected;  // UTF-8
    bool ponder = false;   // the root's last move is the guessed reply
};

TEST(IterationText, Formats) {
    const FormatCase cases[] = {
        {"red to move, black's moves without their blanks", {},
         iteration(9, 35, 1234567, 2345, {"h2e2", "h9g7", "h0g2"}), 128,
         "9層 (+0.35) 2.3秒 1234567節點 526467節點/秒 炮二平五 馬8進7 傌二進三\n"},
        {"black to move at the root", {"H2-E2"}, iteration(7, -12, 98765, 999, {"h9g7", "h0g2"}),
         128, "7層 (-0.12) 0.9秒 98765節點 98863節點/秒 馬8進7 傌二進三\n"},
        {"no line, no time", {}, iteration(3, 0, 0, 0, {}), 128, "3層 (0.00) 0.0秒 0節點 0節點/秒\n"},
        {"the largest score short of a mate and a long search", {},
         iteration(15, -7999, 123456789012ULL, 612345, {"b2e2"}), 128,
         "15層 (-79.99) 612.3秒 123456789012節點 201613124節點/秒 炮八平五\n"},
        // 10000 less the game ply of the captured king: from the start, 3
        // plies are a mate in 1; from ply 1, 4 more plies a mate in 2 for
        // the other side, and from ply 4, 3 more a mate in 1.
        {"mating", {}, iteration(6, 9997, 500, 1000, {"h2e2"}), 128,
         "6層 (殺 1 mate in 1) 1.0秒 500節點 500節點/秒 炮二平五\n"},
        {"mated", {"H2-E2"}, iteration(6, -9995, 500, 1000, {"h9g7"}), 128,
         "6層 (被殺 2 mated in 2) 1.0秒 500節點 500節點/秒 馬8進7\n"},
        {"mating later in the game", {"B2-C2", "B7-C7", "C2-C6", "F9-E8"},
         iteration(3, 9993, 538, 1, {"c6c9"}), 128,
         "3層 (殺 1 mate in 1) 0.0秒 538節點 538000節點/秒 炮七進三\n"},
        {"a move the position cannot make ends the line", {},
         iteration(5, 10, 100, 10, {"h2e2", "h2e2", "h9g7"}), 128,
         "5層 (+0.10) 0.0秒 100節點 10000節點/秒 炮二平五\n"},
        {"pondering: the guessed reply first", {"H2-E2", "H9-G7", "H0-G2"},
         iteration(4, 0, 10, 1000, {"i9h9"}), 128,
         "4層 (0.00) 1.0秒 10節點 10節點/秒 [傌二進三] 車9平8\n", true},
        // The head takes 43 bytes in Big5 and a red move 9 with its blank: a
        // move is left out whole when it leaves no room for the line end.
        {"room for one move exactly", {}, iteration(9, 35, 1234567, 2345, {"h2e2", "h9g7"}), 54,
         "9層 (+0.35) 2.3秒 1234567節點 526467節點/秒 炮二平五\n"},
        {"one byte short of a move", {}, iteration(9, 35, 1234567, 2345, {"h2e2", "h9g7"}), 53,
         "9層 (+0.35) 2.3秒 1234567節點 526467節點/秒\n"},
        {"cut inside the head", {}, iteration(9, 35, 1234567, 2345, {"h2e2"}), 8, "9層 (+0"},
    };
    for (const FormatCase& c : cases) {
        const XQ root = game_after(c.played);
        EXPECT_EQ(formatted(root, c.line, c.size, c.ponder), c.expected) << c.what;
    }
}

// A full line keeps to its 128 bytes and holds only whole moves: nine of
// these twelve, the tenth of which would take it past.
TEST(IterationText, ALongLineKeepsToThePanesMessageSize) {
    const IterationLine line = iteration(
        12, 20, 4000000000ULL, 60000,
        {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0", "b9c7", "b0c2", "b7b3", "c3c4", "g6g5", "a0a1", "a9a8"});
    char out[128];
    format_iteration_line(XQ(), line, out, sizeof out);
    const std::size_t n = std::strlen(out);
    EXPECT_LE(n, 127u);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(out[n - 1], '\n');
    EXPECT_EQ(big5ToUtf8(out),
              "12層 (+0.20) 60.0秒 4000000000節點 66666666節點/秒 炮二平五 馬8進7 傌二進三 車9平8 "
              "車一平二 馬2進3 傌八進七 包2進4 兵七進一\n");
}

// The root is the position shown, not the end of the game: the line starts
// there although the game has moves after it.
TEST(IterationText, StartsAtTheRootNotAtTheGamesEnd) {
    XQ root = game_after({"H2-E2", "H9-G7"});
    root.gotoPly(1);
    root.historyLength = root.ply;
    EXPECT_EQ(formatted(root, iteration(5, 1, 2, 3, {"b9c7"})),
              "5層 (+0.01) 0.0秒 2節點 666節點/秒 馬2進3\n");
}

struct HoldsCase {
    const char* what;
    XQ game;
    bool holds;
};

TEST(IterationText, GameHoldsTheRootOfItsSearch) {
    // A search begun after two moves; a ponder's root has the guess on top.
    XQ root = game_after({"H2-E2", "H9-G7"});
    const int gamePly = root.ply;
    XQ ponderRoot = root;
    ASSERT_TRUE(ponderRoot.makeMoveText("H0-G2"));

    XQ shownEarlier = game_after({"H2-E2", "H9-G7"});
    shownEarlier.gotoPly(1);
    XQ takenBack = game_after({"H2-E2", "H9-G7"});
    takenBack.stepBack();
    takenBack.historyLength = takenBack.ply;
    XQ setUp = game_after({"H2-E2", "H9-G7"});
    setUp.gotoStart();
    setUp.removePieceAt(0, 0);  // a red rook gone from the start
    setUp.gotoEnd();

    const HoldsCase cases[] = {
        {"the same game", game_after({"H2-E2", "H9-G7"}), true},
        {"a reply played since", game_after({"H2-E2", "H9-G7", "H0-G2"}), true},
        {"another reply played since", game_after({"H2-E2", "H9-G7", "B0-C2"}), true},
        {"an earlier position shown", shownEarlier, true},
        {"New", XQ(), false},
        {"another first move", game_after({"B2-E2", "H9-G7"}), false},
        {"another reply before the root", game_after({"H2-E2", "B9-C7"}), false},
        {"the root's last move taken back", takenBack, false},
        {"the same moves from another start", setUp, false},
    };
    for (const HoldsCase& c : cases) {
        EXPECT_EQ(game_holds_root(c.game, root, gamePly), c.holds) << c.what;
        EXPECT_EQ(game_holds_root(c.game, ponderRoot, gamePly), c.holds) << c.what << " (ponder)";
    }
}

TEST(IterationText, NewHoldsASearchFromTheStart) {
    const XQ root;
    EXPECT_TRUE(game_holds_root(XQ(), root, 0));
    EXPECT_TRUE(game_holds_root(game_after({"H2-E2"}), root, 0));
    XQ setUp;
    setUp.removePieceAt(9, 0);
    EXPECT_FALSE(game_holds_root(setUp, root, 0));
}

}  // namespace
