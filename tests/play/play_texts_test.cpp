// The Big5 texts of the play folder are the Big5 form of their UTF-8 text.
#include <gtest/gtest.h>

#include <string>

#include "play/play_texts.h"
#include "tests/support/encoding.h"

namespace {

TEST(PlayTexts, AreTheBig5OfTheirUtf8) {
    const struct {
        const char* big5;
        const char* utf8;
    } cases[] = {
        {play_text::kResultLine, "第%d步 %s (%5d) %3d秒 %d層\n"},
        {play_text::kIterationHead, "%d層 (%s) %d.%d秒 %llu節點 %llu節點/秒"},
        {play_text::kMateIn, "殺 %d mate in %d"},
        {play_text::kMatedIn, "被殺 %d mated in %d"},
        {play_text::kNoMove, "無法Move\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.big5, utf8ToBig5(c.utf8)) << c.utf8;
}

}  // namespace
