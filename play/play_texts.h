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
// %d層 (%d) %d.%d秒 %llu節點  -- depth, score, seconds and tenths, nodes;
// the moves of the line follow
inline constexpr const char kIterationHead[] =
    "%d"
    "\xbc\x68"
    " (%d) %d.%d"
    "\xac\xed"
    " %llu"
    "\xb8\x60\xc2\x49";
// 無法Move
inline constexpr const char kNoMove[] =
    "\xb5\x4c\xaa\x6b"
    "Move\n";

}  // namespace play_text
