// The Big5 literals of the records folder against iconv's conversion.
#include <gtest/gtest.h>

#include <string>

#include "records/big5_texts.h"
#include "tests/support/encoding.h"

namespace {

TEST(RecordsBig5, LiteralsMatchIconv) {
    const struct {
        const char* literal;
        const char* utf8;
    } cases[] = {
        {big5::kLabelGame, "棋局"},        {big5::kLabelStart, "開始"},
        {big5::kLabelTime, "用時"},        {big5::kLabelDate, "時間"},
        {big5::kLabelRed, "紅方"},         {big5::kLabelBlack, "黑方"},
        {big5::kLabelPlace, "地點"},       {big5::kLabelInit, "設定"},
        {big5::kRecordError, "記錄Error"}, {big5::kTotalImages, "總共 %d Image\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToBig5(c.utf8), c.literal) << c.utf8;
}

}  // namespace
