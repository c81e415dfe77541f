// The Chinese texts of move notation, as Big5 bytes.  Every two-byte
// character the rules core writes or reads is here, so the encoding is
// checked in one place (tests compare them with iconv's conversion).
#pragma once

namespace big5 {

// Piece names by kind index (king .. pawn), red then black.
inline constexpr const char* kRedPieceName[7] = {
    "\xab\xd3",  // 帥
    "\xa5\x4b",  // 仕
    "\xac\xdb",  // 相
    "\xd8\x58",  // 傌
    "\xa8\xae",  // 車
    "\xac\xb6",  // 炮
    "\xa7\x4c",  // 兵
};
inline constexpr const char* kBlackPieceName[7] = {
    "\xb1\x4e",  // 將
    "\xa4\x68",  // 士
    "\xb6\x48",  // 象
    "\xb0\xa8",  // 馬
    "\xa8\xae",  // 車
    "\xa5\x5d",  // 包
    "\xa8\xf2",  // 卒
};

// Red's numerals 一 .. 九; black writes a blank and an ASCII digit.
inline constexpr const char* kRedNumeral[9] = {
    "\xa4\x40",  // 一
    "\xa4\x47",  // 二
    "\xa4\x54",  // 三
    "\xa5\x7c",  // 四
    "\xa4\xad",  // 五
    "\xa4\xbb",  // 六
    "\xa4\x43",  // 七
    "\xa4\x4b",  // 八
    "\xa4\x45",  // 九
};

inline constexpr const char* kForward = "\xb6\x69";                       // 進
inline constexpr const char* kBackward = "\xb0\x68";                      // 退
inline constexpr const char* kSideways = "\xa5\xad";                      // 平
inline constexpr const char* kFront = "\xab\x65";                         // 前
inline constexpr const char* kRear = "\xab\xe1";                          // 後
inline constexpr const char* kPass = "\xa9\xf1\xb1\xf3\xb5\xdb\xa4\xe2";  // 放棄著手

// Move-text input: 47 two-byte items and the letter each stands for.
// 將 士 象 車 馬 包 卒 帥 仕 相 硨 傌 炮 砲 兵 前 後 進 退 平 一..九,
// then "1 ".."9 " and " 1".." 9".
inline constexpr char kInputItems[] =
    "\xb1\x4e"
    "\xa4\x68"
    "\xb6\x48"
    "\xa8\xae"
    "\xb0\xa8"
    "\xa5\x5d"
    "\xa8\xf2"
    "\xab\xd3"
    "\xa5\x4b"
    "\xac\xdb"
    "\xda\xcf"
    "\xd8\x58"
    "\xac\xb6"
    "\xaf\xa5"
    "\xa7\x4c"
    "\xab\x65"
    "\xab\xe1"
    "\xb6\x69"
    "\xb0\x68"
    "\xa5\xad"
    "\xa4\x40"
    "\xa4\x47"
    "\xa4\x54"
    "\xa5\x7c"
    "\xa4\xad"
    "\xa4\xbb"
    "\xa4\x43"
    "\xa4\x4b"
    "\xa4\x45"
    "1 2 3 4 5 6 7 8 9 "
    " 1 2 3 4 5 6 7 8 9";
inline constexpr char kInputLetters[] = "kgmrncpkgmrnccp+-+-=123456789123456789123456789";
inline constexpr int kInputItemCount = 47;

static_assert(sizeof kInputItems - 1 == 2 * kInputItemCount, "94 bytes of items");
static_assert(sizeof kInputLetters - 1 == kInputItemCount, "one letter per item");

}  // namespace big5
