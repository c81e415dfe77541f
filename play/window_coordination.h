// The coordination on the main window: the real view of coordination.h over
// the main window, its board and the one search thread, and the window's
// engine commands (window_commands.h).  Main thread only, with the FLTK lock
// held.
#pragma once

// Ends a running search for good before the process ends: no result reaches
// the board or "temp.icc" afterwards, and the thread is joined.
void shutdown_search();
