// client_board_dialog: the outside client's setup window.  It lists the
// titles of the desktop's visible windows, shows a picture of the one whose
// title is the target, and holds the "Set" box (arm corner picking on the
// picture) and the "DnD" box (play moves as drags).  One dialog per process,
// built on first use and kept.
#pragma once

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>

#include <string>
#include <vector>

#include "client/sim_area.h"

class client_board_dialog : public Fl_Window {
public:
    client_board_dialog();
    ~client_board_dialog() override;

    sim_area picture;
    Fl_Hold_Browser window_list;
    Fl_Check_Button set_box;
    Fl_Check_Button dnd_box;

    // The titles behind the list's lines, as the window system gave them
    // (the list itself holds their display form).
    std::vector<std::string> titles;

    // Lists the windows anew, captures the target and fits the dialog to
    // the picture.
    void rescan();
};

namespace client {

// The "CLI" command: builds the dialog on first use (reading client.sav),
// lists and captures, shows it.  Trace lines "test" and "exit test".
void openClientSetup();

// Seconds the scan gives the target window to come to the front and
// repaint before its picture is taken (1 unless a test shortens it).
extern unsigned scanWaitSeconds;

}  // namespace client
