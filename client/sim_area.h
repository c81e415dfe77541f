// sim_area: the picture of the outside client's window in the setup dialog,
// on which the user clicks the two board corners while "Set" is on.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdio>
#include <vector>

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

// Shows the picture scaled down to at most maxW x maxH (never up), so that
// the dialog fits beside the board it shows; clicks are taken back to the
// picture's pixels.
class sim_area : public Fl_Widget {
public:
    sim_area(int x, int y);
    void draw() override;
    int handle(int event) override;

    // Takes the current picture (clientCapture) at the largest scale that
    // fits, and sizes the area to it.
    void fit(int maxW, int maxH);
    double scale() const { return scale_; }
    // Corners proposed by the board finder, in frame pixels; drawn in
    // yellow until taken or dropped.
    bool proposed = false;
    int proposal[4] = {0, 0, 0, 0};

private:
    double scale_ = 1;
    std::vector<unsigned char> shown_;  // the scaled picture, red green blue
    int shownW_ = 0, shownH_ = 0;
};
