// The Chinese texts of the window (labels, dialog titles, alerts), as Big5
// bytes.  Files and standard output carry these bytes unchanged; the window
// converts them to UTF-8 where it hands them to the toolkit (see big5.h).
// Kept as escapes so that no source file depends on its own encoding; a test
// compares a few with iconv's conversion of the UTF-8 text.
#pragma once

namespace gui_big5 {

inline constexpr const char kRedWon[] = "\xac\xf5\xb3\xd3";                       // 紅勝
inline constexpr const char kBlackWon[] = "\xb6\xc2\xb3\xd3";                     // 黑勝
inline constexpr const char kDrawn[] = "\xa9\x4d\xb4\xd1";                        // 和棋
inline constexpr const char kParent[] = "\xa4\xf7\xb5\x7b\xa7\xc7";               // 父程序
inline constexpr const char kVersionCode[] = "\xaa\xa9\xa5\xbb\xa5\x4e\xb8\xb9";  // 版本代號
// switchLoad檔案
inline constexpr const char kOpenTitle[] =
    "switchLoad"
    "\xc0\xc9\xae\xd7";
// switchSave檔案
inline constexpr const char kSaveTitle[] =
    "switchSave"
    "\xc0\xc9\xae\xd7";
// 無法Load檔案 %s!!\n
inline constexpr const char kOpenFailed[] =
    "\xb5\x4c\xaa\x6b"
    "Load"
    "\xc0\xc9\xae\xd7"
    " %s!!\n";
// Save檔案%s時發生Error
inline constexpr const char kSaveFailed[] =
    "Save"
    "\xc0\xc9\xae\xd7"
    "%s"
    "\xae\xc9\xb5\x6f\xa5\xcd"
    "Error";

}  // namespace gui_big5
