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

// 紅
inline constexpr const char kRed[] = "\xac\xf5";
// 黑
inline constexpr const char kBlack[] = "\xb6\xc2";
// 儲存棋局 Save game
inline constexpr const char kSaveTitle[] = "\xc0\x78\xa6\x73\xb4\xd1\xa7\xbd Save game";
// 開啟棋局 Open game
inline constexpr const char kOpenTitle[] = "\xb6\x7d\xb1\xd2\xb4\xd1\xa7\xbd Open game";
// 將軍 check\n
inline constexpr const char kCheck[] = "\xb1\x4e\xad\x78 check\n";
// 不可送將: the move leaves your king in check\n
inline constexpr const char kLeavesCheck[] = "\xa4\xa3\xa5\x69\xb0\x65\xb1\x4e: the move leaves your king in check\n";
// 將帥不可對面: the kings may not face each other\n
inline constexpr const char kKingsFacing[] = "\xb1\x4e\xab\xd3\xa4\xa3\xa5\x69\xb9\xef\xad\xb1: the kings may not face each other\n";
// 將死 checkmate
inline constexpr const char kByCheckmate[] = "\xb1\x4e\xa6\xba checkmate";
// 困斃 stalemate
inline constexpr const char kByStalemate[] = "\xa7\x78\xc0\xc5 stalemate";
// 將帥被吃 king captured
inline constexpr const char kByKingCaptured[] = "\xb1\x4e\xab\xd3\xb3\x51\xa6\x59 king captured";
// 三次重複 threefold repetition
inline constexpr const char kByRepetition[] = "\xa4\x54\xa6\xb8\xad\xab\xbd\xc6 threefold repetition";
// 長將判負 perpetual check loses
inline constexpr const char kByPerpetualCheck[] = "\xaa\xf8\xb1\x4e\xa7\x50\xad\x74 perpetual check loses";
// 棋局尚未儲存 The game is not saved.
inline constexpr const char kNotSaved[] = "\xb4\xd1\xa7\xbd\xa9\x7c\xa5\xbc\xc0\x78\xa6\x73 The game is not saved.";
// 儲存 &Save
inline constexpr const char kSaveButton[] = "\xc0\x78\xa6\x73 &Save";
// 不儲存 &Don't save
inline constexpr const char kDontSaveButton[] = "\xa4\xa3\xc0\x78\xa6\x73 &Don't save";
// 取消 Cancel
inline constexpr const char kCancelButton[] = "\xa8\xfa\xae\xf8 Cancel";
// %s 已存在, 要取代嗎? It exists: replace it?
inline constexpr const char kReplaceQuestion[] = "%s \xa4\x77\xa6\x73\xa6\x62, \xad\x6e\xa8\xfa\xa5\x4e\xb6\xdc? It exists: replace it?";
// 取代 &Replace
inline constexpr const char kReplaceButton[] = "\xa8\xfa\xa5\x4e &Replace";
// 取代檔案 Replace file
inline constexpr const char kReplaceTitle[] = "\xa8\xfa\xa5\x4e\xc0\xc9\xae\xd7 Replace file";

}  // namespace gui_big5
