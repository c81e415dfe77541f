// Big5 texts of the records folder: the Chinese header labels of game
// records and the few Chinese messages the readers print.  Kept here as
// escaped bytes so that no source file depends on its own encoding; the
// records tests compare them with iconv's conversion of the UTF-8 text.
#pragma once

namespace big5 {

inline constexpr const char kLabelGame[] = "\xb4\xd1\xa7\xbd";   // 棋局
inline constexpr const char kLabelStart[] = "\xb6\x7d\xa9\x6c";  // 開始
inline constexpr const char kLabelTime[] = "\xa5\xce\xae\xc9";   // 用時
inline constexpr const char kLabelDate[] = "\xae\xc9\xb6\xa1";   // 時間
inline constexpr const char kLabelRed[] = "\xac\xf5\xa4\xe8";    // 紅方
inline constexpr const char kLabelBlack[] = "\xb6\xc2\xa4\xe8";  // 黑方
inline constexpr const char kLabelPlace[] = "\xa6\x61\xc2\x49";  // 地點
inline constexpr const char kLabelInit[] = "\xb3\x5d\xa9\x77";   // 設定
inline constexpr const char kRecordError[] =
    "\xb0\x4f\xbf\xfd"
    "Error";                                                                 // 記錄Error
inline constexpr const char kTotalImages[] = "\xc1\x60\xa6\x40 %d Image\n";  // 總共 %d Image

}  // namespace big5
