// The Big5 texts of the play folder are the Big5 form of their UTF-8 text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "play/play_texts.h"

namespace {

std::string toBig5(const std::string& utf8) {
    iconv_t cd = iconv_open("BIG5", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size() * 2, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

TEST(PlayTexts, AreTheBig5OfTheirUtf8) {
    const struct {
        const char* big5;
        const char* utf8;
    } cases[] = {
        {play_text::kResultLine, "第%d步 %s (%5d) %3d秒 %d層\n"},
        {play_text::kNoMove, "無法Move\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.big5, toBig5(c.utf8)) << c.utf8;
}

}  // namespace
