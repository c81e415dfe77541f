// Which window is the outside client, and making it ready for a click.
//
// A program may own several windows with the same title (xboard keeps a
// hidden 10x10 one titled like its board window) and may retitle its board
// window while it runs, so the window is remembered once found or chosen
// and only looked up by title again when it is gone.  Before any input is
// synthesised the window is brought to the front and must be seen to be
// the topmost window at every point that will be clicked.
#pragma once

#include <functional>
#include <vector>

#include "client/send_move.h"
#include "client/window_system.h"

namespace client {

// Why a move did or did not reach the outside client.
enum class SendResult {
    Sent,
    NoWindow,     // no window in use and none with the title that fits
    NotViewable,  // still minimised or unmapped after the wait
    Covered,      // another window lies over a point to be clicked
    NotTaken,     // clicked, but the outside board did not show the move
    Disagrees,    // the outside board does not show our game: not clicked
    WindowGone,   // the window in use is gone and no other was taken for it
};

// A short English reason for the message pane, e.g. "covered by another window".
const char* describe(SendResult r);

// The window the moves go to; 0 before one was chosen or found.
WindowId windowInUse();
// The user's pick in the setup dialog (0 forgets the window in use).
void useWindow(WindowId w);

// Whether a window titled as the one in use, met after that one is gone,
// shows our game, so that it may be taken instead.  Unset, none is.
void setReplacementCheck(std::function<bool(WindowId)> check);
// True once the window in use is gone and no other has been taken for it.
bool windowLost();

// The window in use while it exists and is a mapped window of nonzero size
// (minimised counts as mapped: it can be brought back).  Otherwise the first
// viewable top-level window titled targetTitle whose client area holds both
// corners, which then becomes the window in use; once a window in use has
// gone, only one that the replacement check accepts.  0 when there is none.
WindowId findOutsideWindow();

// True when the client area of w (frame-relative corners, as the settings
// keep them) holds both board corners and has a nonzero size.
bool holdsCorners(WindowSystem& ws, WindowId w, const ClientSettings& s);

// Brings w to the front and waits, at most timeoutMs, until it is viewable
// and the topmost window at each of the frame-relative points.  Sent when
// it is ready; otherwise why it is not (nothing may be clicked then).
SendResult makeReady(WindowId w, const std::vector<PixelPoint>& framePoints, int timeoutMs);

// Frame points over the whole board, every half step between the points
// and half a step beyond the outer ones (where the pieces at the edge
// reach): a window over any part of the board lies on one of them.
std::vector<PixelPoint> boardArea(const ClientSettings& s);

// True when w is viewable and the topmost window at each frame point,
// without raising it: whether its board can be read from the screen now.
bool isUncovered(WindowId w, const std::vector<PixelPoint>& framePoints);

}  // namespace client
