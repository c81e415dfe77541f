// Big5 texts of the play coordination: the Chinese parts of the engine's
// messages in the message pane.  Escaped bytes, so no source file depends on
// its own encoding; tests/play compares them with iconv's conversion of the
// UTF-8 text in the comments.
#pragma once

namespace play_text {

// 第%d步 %s (%5d) %3d秒 %d層  -- move number, move text, score, seconds, depth
inline constexpr const char kResultLine[] =
    "\xb2\xc4"
    "%d"
    "\xa8\x42"
    " %s (%5d) %3d"
    "\xac\xed"
    " %d"
    "\xbc\x68"
    "\n";
// %d層 (%s) %d.%d秒 %llu節點 %llu節點/秒  -- depth, score, seconds and tenths,
// nodes, nodes per second; the moves of the line follow
inline constexpr const char kIterationHead[] =
    "%d"
    "\xbc\x68"
    " (%s) %d.%d"
    "\xac\xed"
    " %llu"
    "\xb8\x60\xc2\x49"
    " %llu"
    "\xb8\x60\xc2\x49/\xac\xed";
// 殺 %d mate in %d  -- the side to move mates in that many moves
inline constexpr const char kMateIn[] = "\xb1\xfe %d mate in %d";
// 被殺 %d mated in %d  -- the side to move is mated in that many moves
inline constexpr const char kMatedIn[] = "\xb3\x51\xb1\xfe %d mated in %d";
// 無法Move
inline constexpr const char kNoMove[] =
    "\xb5\x4c\xaa\x6b"
    "Move\n";

}  // namespace play_text
