// The outside client's settings file "client.sav": line 1 the target
// window's title, line 2 the two board corners and the drag mode as five
// decimal numbers, line 3 (absent in older files) whether the outside board
// is read, whose moves are read from it and whether it is turned.  The
// settings themselves are the process-wide ClientSettings of send_move.h.
#pragma once

#include <cstdio>

namespace client {

constexpr const char* kClientSettingsFile = "client.sav";
constexpr int kMaxTitleBytes = 255;
// The corners read are kept within this distance of the frame's corner.
constexpr int kMaxScreenCoordinate = 32767;

// Reads the file into clientSettings().  A missing or unreadable file keeps
// the current values, a damaged one every value it could not read; either
// is said on standard error.  Control bytes of the title are replaced
// (cleanTitle), corners beyond kMaxScreenCoordinate clamped.  The values in
// force are echoed on `out` ("[title]" and the number line).  A file of two
// lines turns reading the outside board off.
// Returns 1 when the file was whole (two or three lines), else 0.
int loadClientSettings(const char* path = kClientSettingsFile, std::FILE* out = stdout);

// Writes clientSettings() to the file, through a temporary file beside it so
// that a failed write leaves the old file whole.  The title is written as
// cleanTitle makes it, so it stays one line.  Returns 1 when the file was
// written, 0 (with a message on standard error) when it could not be.
int saveClientSettings(const char* path = kClientSettingsFile);

}  // namespace client
