// The Big5 literals of the records folder against iconv's conversion.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "records/big5_texts.h"

namespace {

std::string toBig5(const std::string& utf8) {
    iconv_t cd = iconv_open("BIG5", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* src = &in[0];
    char* dst = &out[0];
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "conversion failed";
    out.resize(out.size() - outLeft);
    return out;
}

TEST(RecordsBig5, LiteralsMatchIconv) {
    const struct {
        const char* literal;
        const char* utf8;
    } cases[] = {
        {big5::kLabelGame, "棋局"},  {big5::kLabelStart, "開始"}, {big5::kLabelTime, "用時"},
        {big5::kLabelDate, "時間"},  {big5::kLabelRed, "紅方"},   {big5::kLabelBlack, "黑方"},
        {big5::kLabelPlace, "地點"}, {big5::kLabelInit, "設定"},  {big5::kRecordError, "記錄Error"},
        {big5::kTotalImages, "總共 %d Image\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(toBig5(c.utf8), c.literal) << c.utf8;
}

}  // namespace
