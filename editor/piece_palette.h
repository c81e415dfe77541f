// piece_palette: the position editor's fourteen piece kinds, red's in the
// left column and black's in the right, king at the top to pawn at the
// bottom.  A click chooses a kind for the editor's board to place; a click
// on the chosen kind chooses none again.
#pragma once

#include <FL/Fl_Widget.H>

class edit_area;

class piece_palette : public Fl_Widget {
public:
    // Each kind has a square cell of this size, the pictures in its middle.
    static constexpr int kCell = 42;

    piece_palette(int x, int y, edit_area* area);
    void draw() override;
    int handle(int event) override;

    // The palette index (side * 7 + kind) under window pixel (ex, ey), or -1.
    int index_at(int ex, int ey) const;
    // Top-left pixel of the cell of a palette index.
    int cell_x(int index) const { return x() + (index / 7) * kCell; }
    int cell_y(int index) const { return y() + (index % 7) * kCell; }

private:
    edit_area* area_;
};
