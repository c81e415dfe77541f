// The board's marks; see board_marks.h.
#include "gui/board_marks.h"

#include <FL/fl_draw.H>

namespace {

// Marks of two pixels stay visible over the piece pictures.
void thick(int width) { fl_line_style(FL_SOLID, width); }
void thin() { fl_line_style(0); }

}  // namespace

void draw_click_frame(int x, int y, int w, int h) {
    fl_color(fl_rgb_color(0, 100, 100));
    fl_rect(x, y, w, h);
}

void draw_selection_ring(int x, int y, int w, int h) {
    fl_color(fl_rgb_color(255, 255, 25));
    thick(2);
    fl_arc(x, y, w, h, 0, 360);
    thin();
}

void draw_move_from_mark(int x, int y, int w, int h) {
    fl_color(fl_rgb_color(25, 200, 25));
    thick(2);
    fl_rect(x + 4, y + 4, w - 8, h - 8);
    thin();
}

void draw_move_to_mark(int x, int y, int w, int h) {
    fl_color(fl_rgb_color(25, 255, 25));
    thick(2);
    fl_arc(x, y, w, h, 0, 360);
    thin();
}

void draw_check_ring(int x, int y, int w, int h) {
    fl_color(fl_rgb_color(230, 0, 0));
    thick(4);
    fl_arc(x - 2, y - 2, w + 4, h + 4, 0, 360);
    thin();
}

void draw_target_dot(int x, int y, int w, int h) {
    const int d = (w < h ? w : h) / 4;
    fl_color(fl_rgb_color(0, 90, 200));
    fl_pie(x + (w - d) / 2, y + (h - d) / 2, d, d, 0, 360);
}
