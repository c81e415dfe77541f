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
// 超時 time (the loser's clock ran out)
inline constexpr const char kByTime[] = "\xb6\x57\xae\xc9 time";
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

// 紅方走棋 Red to move
inline constexpr const char kRedToMove[] = "\xac\xf5\xa4\xe8\xa8\xab\xb4\xd1 Red to move";
// 黑方走棋 Black to move
inline constexpr const char kBlackToMove[] = "\xb6\xc2\xa4\xe8\xa8\xab\xb4\xd1 Black to move";
// 新局 new game\n
inline constexpr const char kNewGameLine[] = "\xb7\x73\xa7\xbd new game\n";
// Why a click on the board was not taken.
// 輪到 Zorvak: wait for the engine's move\n
inline constexpr const char kEngineToMove[] = "\xbd\xfc\xa8\xec Zorvak: wait for the engine's move\n";
// 父程序走棋: the parent process moves for this side\n
inline constexpr const char kParentToMove[] =
    "\xa4\xf7\xb5\x7b\xa7\xc7\xa8\xab\xb4\xd1: the parent process moves for this side\n";
// 只能在棋局最後走棋: against Zorvak or the parent process, moves go in at the end of the game\n
inline constexpr const char kAtEndOnly[] =
    "\xa5\x75\xaf\xe0\xa6\x62\xb4\xd1\xa7\xbd\xb3\xcc\xab\xe1\xa8\xab\xb4\xd1: against Zorvak or "
    "the parent process, moves go in at the end of the game\n";
// 不是走棋方的棋子: that piece is not of the side to move\n
inline constexpr const char kNotSideToMove[] =
    "\xa4\xa3\xac\x4f\xa8\xab\xb4\xd1\xa4\xe8\xaa\xba\xb4\xd1\xa4\x6c: that piece is not of the side to move\n";
// 走法不合規則: the piece cannot go there\n
inline constexpr const char kCannotGoThere[] =
    "\xa8\xab\xaa\x6b\xa4\xa3\xa6\x58\xb3\x57\xab\x68: the piece cannot go there\n";
// 棋局已結束: the game is over\n
inline constexpr const char kGameIsOver[] = "\xb4\xd1\xa7\xbd\xa4\x77\xb5\xb2\xa7\xf4: the game is over\n";
// 棋局已滿: the game is full (1000 plies); save it, or start a new game\n
// A game holds XQ::kMaxPly plies: no move of anyone's goes on at its end.
inline constexpr const char kGameFull[] =
    "\xb4\xd1\xa7\xbd\xa4\x77\xba\xa1: the game is full (1000 plies); save it, or start a new "
    "game\n";
// 已儲存 Saved %s\n
inline constexpr const char kSavedFile[] = "\xa4\x77\xc0\x78\xa6\x73 Saved %s\n";
// 快捷鍵 Keys
inline constexpr const char kKeysTitle[] = "\xa7\xd6\xb1\xb6\xc1\xe4 Keys";

}  // namespace gui_big5
