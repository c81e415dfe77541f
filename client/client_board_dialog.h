// client_board_dialog: the outside client's setup window.  It lists the
// titles of the desktop's visible windows (our own left out), shows a
// picture of the chosen one on which the board's corners are marked, and
// holds the boxes "Set" (arm corner picking on the picture), "DnD" (play
// moves as drags), "Follow" (read the other side's moves from its board)
// with the side read ("Reads") and whether that board is turned
// ("Turned"), and "Use found", which takes the corners the board finder
// proposes.  One dialog per
// process, built on first use and kept.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>

#include <string>
#include <vector>

#include "client/sim_area.h"
#include "client/window_system.h"

class client_board_dialog : public Fl_Window {
public:
    client_board_dialog();
    ~client_board_dialog() override;

    sim_area picture;
    Fl_Hold_Browser window_list;
    Fl_Check_Button set_box;
    Fl_Check_Button dnd_box;
    Fl_Check_Button follow_box;
    Fl_Check_Button turned_box;
    Fl_Choice side_choice;
    Fl_Button use_found;
    Fl_Box help;

    // The windows behind the list's lines and their titles as the window
    // system gave them (the list itself holds their display form).
    std::vector<std::string> titles;
    std::vector<client::WindowId> ids;

    // Lists the windows anew, captures the target and fits the dialog to
    // the picture (scaled down to fit beside the board it shows).  With
    // `locate`, the board is looked for in the picture and its corners
    // proposed ("Use found").
    void rescan(bool locate = false);
    // Shows the settings' reading options in the boxes.
    void show_settings();
};

namespace client {

// The "CLI" command: builds the dialog on first use, lists and captures,
// shows it.  Trace lines "test" and "exit test".
void openClientSetup(bool locate = false);

// Puts the "Follow" box in step with the settings after following stopped.
void refreshFollowBox();

// Seconds the scan gives the target window to come to the front and
// repaint before its picture is taken (1 unless a test shortens it).
extern unsigned scanWaitSeconds;

}  // namespace client
