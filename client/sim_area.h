// sim_area: the picture of the outside client's window in the setup dialog,
// on which the user clicks the two board corners while "Set" is on.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdio>

namespace client {

// 0: the next picked point becomes corner 2; 1: corner 1, after which the
// pair is complete.  Lives for the run, starts at 0.
int& nextCornerIsFirst();

// Stores a picked point (frame coordinates of the outside window) as the
// corner nextCornerIsFirst names, echoes both corners on `out`, and flips
// the toggle.  Completing a pair saves the settings; returns 1 then, so the
// caller turns "Set" off, else 0.
int pickCorner(int frameX, int frameY, std::FILE* out = stdout);

}  // namespace client

class sim_area : public Fl_Widget {
public:
    sim_area(int x, int y);
    void draw() override;
    int handle(int event) override;
};
