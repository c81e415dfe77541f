// A long text as messages the pane takes whole: where it is broken.
#include "gui/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(MessagePieces, BreakAtLineEndsAndBlanksWithinTheLimit) {
    const std::string words = "outside board: the board shows another position";
    const struct {
        const char* what;
        std::string text;
        std::size_t limit;
        Pieces pieces;
    } cases[] = {
        {"fits: as it stands", "short\n", 127, {"short\n"}},
        {"fits exactly", std::string(127, 'x'), 127, {std::string(127, 'x')}},
        {"empty", "", 127, {""}},
        {"at the last blank that fits", words, 20, {"outside board: the\n", "board shows another\n", "position"}},
        {"at a line end first", "one two\nthree four five", 12, {"one two\n", "three four\n", "five"}},
        {"a word longer than a message", std::string(30, 'x'), 11,
         {std::string(10, 'x') + "\n", std::string(10, 'x') + "\n", std::string(10, 'x')}},
        // 紅勝紅勝 x: five bytes would end inside the second 紅.
        {"Big5 kept whole", "\xac\xf5\xb3\xd3\xac\xf5\xb3\xd3 x", 6,
         {"\xac\xf5\xb3\xd3\n", "\xac\xf5\xb3\xd3 x"}},
    };
    for (const auto& c : cases) {
        const Pieces got = message_pieces(c.text, c.limit);
        EXPECT_EQ(got, c.pieces) << c.what;
        for (const std::string& piece : got) EXPECT_LE(piece.size(), c.limit) << c.what;
    }
}

// Nothing of a long report is lost: the pieces hold its words in order.
TEST(MessagePieces, KeepEveryWord) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "point" + std::to_string(i) + " ";
    text += "differ\n";
    std::string joined;
    for (const std::string& piece : message_pieces(text)) {
        EXPECT_LE(piece.size(), kMessageLimit);
        ASSERT_EQ(piece.back(), '\n');
        joined += piece.substr(0, piece.size() - 1) + " ";
    }
    EXPECT_EQ(joined, text.substr(0, text.size() - 1) + " ");
}

}  // namespace
