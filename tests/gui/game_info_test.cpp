// The game-info fields and the record: what the dialog shows and what an
// entry puts where, and the entries it refuses without changing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/game_info_dialog.h"
#include "records/text_encoding.h"

namespace {

TEST(GameInfo, EntriesGoToHeadersAndTagsAndShowAgain) {
    GameRecordFile record;
    const std::vector<std::string> entered = {"全國賽 ", "  Taipei", "3",
                                              "王 天",   "",         "2027.01.??"};
    ASSERT_EQ(set_game_info(record, entered), "");
    EXPECT_EQ(record.pgnTag("Event"), big5FromUtf8("全國賽"));
    EXPECT_EQ(std::string(record.headers[GameRecordFile::kPlace]), "Taipei");
    EXPECT_EQ(record.pgnTag("Round"), "3");
    EXPECT_EQ(std::string(record.headers[GameRecordFile::kRed]), big5FromUtf8("王 天"));
    EXPECT_EQ(std::string(record.headers[GameRecordFile::kBlack]), "");
    EXPECT_EQ(std::string(record.headers[GameRecordFile::kDate]), "2027.01.??");
    const std::vector<std::string> shown = game_info_of(record);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(utf8FromBig5(shown[0]), "全國賽");
    EXPECT_EQ(shown[5], "2027.01.??");
    // Emptied again: the tag goes.
    ASSERT_EQ(set_game_info(record, {"", "", "", "", "", ""}), "");
    EXPECT_TRUE(record.pgnTags.empty());
    EXPECT_EQ(std::string(record.headers[GameRecordFile::kPlace]), "");
}

TEST(GameInfo, RefusedEntriesChangeNothing) {
    const struct {
        std::vector<std::string> entered;
        const char* why;
    } rows[] = {
        {{"", "", "", "", "", "2 Jan 2027"}, "not a date"},
        {{"", "", "", "\xf0\x9f\x98\x80", "", ""}, "cannot keep"},
        {{"", "", "", "", std::string(300, 'x'), ""}, "longer than 255"},
        {{"", "", "x\ny", "", "", ""}, "line end"},
    };
    for (const auto& r : rows) {
        GameRecordFile record;
        std::strcpy(record.headers[GameRecordFile::kRed], "kept");
        const std::string why = set_game_info(record, r.entered);
        EXPECT_NE(why.find(r.why), std::string::npos) << why;
        EXPECT_EQ(std::string(record.headers[GameRecordFile::kRed]), "kept");
        EXPECT_TRUE(record.pgnTags.empty());
    }
}

}  // namespace
