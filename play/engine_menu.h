// The "&Zorvak" menu's engine choice: "Style" (classic or full) and "Level"
// (1-20, the full search's strength), as radio items added to the main
// window's menu bar: the items straight under each choose for both sides,
// its "Red" and "Black" submenus for one (so that, with Zorvak on both
// sides, each plays its own).  A pick takes effect from the window's next
// search and is written to "engine.sav" at once; the message pane says what
// now plays.
#pragma once

class Fl_Menu_Bar;

// Reads "engine.sav" of the working directory into the window's choice,
// adds the items to menu (under "&Zorvak", which the window made) with the
// choice marked, and says a choice other than the defaults in the pane.
// Main thread, once, after the main window exists.
void start_engine_choice(Fl_Menu_Bar& menu);
