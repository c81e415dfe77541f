// The Big5 texts of the clocks, the time-control and the game-info dialogs;
// each is shown through big5_to_utf8.
#pragma once

namespace clock_big5 {

// 時限 Time control
inline constexpr const char kTimeControlTitle[] = "\xae\xc9\xad\xad Time control";
// 分鐘 Minutes (0: no clock)
inline constexpr const char kMinutesField[] = "\xa4\xc0\xc4\xc1 Minutes (0: no clock)";
// 每步加秒 Increment (s)
inline constexpr const char kIncrementField[] = "\xa8\x43\xa8\x42\xa5\x5b\xac\xed Increment (s)";
// 步數 Moves (0: the whole game)
inline constexpr const char kMovesField[] = "\xa8\x42\xbc\xc6 Moves (0: the whole game)";
// 對局資訊 Game info
inline constexpr const char kGameInfoTitle[] = "\xb9\xef\xa7\xbd\xb8\xea\xb0\x54 Game info";
// 賽事 Event
inline constexpr const char kEventField[] = "\xc1\xc9\xa8\xc6 Event";
// 地點 Site
inline constexpr const char kSiteField[] = "\xa6\x61\xc2\x49 Site";
// 輪次 Round
inline constexpr const char kRoundField[] = "\xbd\xfc\xa6\xb8 Round";
// 紅方 Red
inline constexpr const char kRedField[] = "\xac\xf5\xa4\xe8 Red";
// 黑方 Black
inline constexpr const char kBlackField[] = "\xb6\xc2\xa4\xe8 Black";
// 日期 Date
inline constexpr const char kDateField[] = "\xa4\xe9\xb4\xc1 Date";

}  // namespace clock_big5
