// The Big5 / UTF-8 border of the records: conversions checked against
// iconv itself, and the many spellings of one Chinese move folded into the
// Big5 form the move reader takes.
#include <gtest/gtest.h>

#include "../support/encoding.h"
#include "position/xq.h"
#include "records/text_encoding.h"

namespace {

TEST(TextEncoding, ConvertsBothWaysAndMarksWhatBig5Lacks) {
    const std::string utf8 = "炮二平五 馬8進7 紅方";
    EXPECT_EQ(big5FromUtf8(utf8), utf8ToBig5(utf8));
    EXPECT_EQ(utf8FromBig5(utf8ToBig5(utf8)), utf8);
    int lost = 0;
    EXPECT_EQ(big5FromUtf8("a马b😀", &lost), "a?b?");  // simplified 马, a face
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(utf8FromBig5("x\xff"), "x?");
}

TEST(TextEncoding, TellsUtf8FromBig5) {
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"炮二平五", true},  {utf8ToBig5("炮二平五"), false}, {utf8ToBig5("馬8進7"), false},
        {"H2-E2", false},     // nothing beyond ASCII
        {"\xe7\x82", false},  // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(isUtf8Text(c.text), c.utf8) << c.text;
}

TEST(TextEncoding, MoveTextsFoldIntoTheReadersForm) {
    const std::string cannon = utf8ToBig5("炮二平五");
    const std::string knight = utf8ToBig5("馬") + " 8" + utf8ToBig5("進") + " 7";
    const std::string black = utf8ToBig5("包") + " 8" + utf8ToBig5("平") + " 5";
    struct Case {
        std::string text, big5;
    } cases[] = {
        {"炮二平五", cannon},
        {cannon, cannon},
        {"炮二平五\n", cannon + "\n"},
        {"馬8進7", knight},
        {"马8进7", knight},
        {"馬８進７", knight},
        {"馬 8 進 7", knight},
        {utf8ToBig5("馬8進7"), knight},
        {knight, knight},
        {utf8ToBig5("馬") + "8 " + utf8ToBig5("進") + "7 ", knight + " "},
        {"包8平5", black},
        {"H2-E2", "H2-E2"},
        {"炮二平", "炮二平"},  // three items: left as it was
    };
    for (const auto& c : cases) EXPECT_EQ(moveTextToBig5(c.text), c.big5) << c.text;
}

// What the parent protocol relies on: the folded text makes the move.
TEST(TextEncoding, FoldedTextsMakeTheirMove) {
    struct Case {
        const char* first;  // red's move, then black's
        const char* second;
        int from, to;  // of black's move
    } cases[] = {
        {"炮二平五", "马8进7", 88, 69},
        {"炮二平五", "包8平5", 70, 67},
        {"炮二平五", "馬 8進 7", 88, 69},
    };
    for (const auto& c : cases) {
        XQ g;
        ASSERT_EQ(g.makeMoveText(moveTextToBig5(c.first).c_str()), 1) << c.first;
        ASSERT_EQ(g.makeMoveText(moveTextToBig5(c.second).c_str()), 1) << c.second;
        EXPECT_EQ(g.history[1].from, c.from);
        EXPECT_EQ(g.history[1].to, c.to);
    }
}

}  // namespace
