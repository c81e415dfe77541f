// The position editor's palette; see piece_palette.h.
#include "editor/piece_palette.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/fl_draw.H>

#include "editor/edit_area.h"
#include "gui/xq_board.h"

namespace {

// The picture of a kind is that of its first piece code.
constexpr int kFirstCode[7] = {2, 4, 8, 12, 16, 20, 24};

}  // namespace

piece_palette::piece_palette(int x, int y, edit_area* area)
    : Fl_Widget(x, y, 2 * kCell, 7 * kCell), area_(area) {}

int piece_palette::index_at(int ex, int ey) const {
    if (ex < x() || ey < y() || ex >= x() + w() || ey >= y() + h()) return -1;
    return ((ex - x()) / kCell) * 7 + (ey - y()) / kCell;
}

void piece_palette::draw() {
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(x(), y(), w(), h());
    const int pw = XQBoard::piece_w, ph = XQBoard::piece_h;
    for (int i = 0; i < 14; ++i) {
        const int code = kFirstCode[i % 7] + i / 7;
        const int px = cell_x(i) + (kCell - pw) / 2, py = cell_y(i) + (kCell - ph) / 2;
        if (XQBoard::piece_image[code]) {
            XQBoard::piece_image[code]->draw(px, py, pw, ph);
        } else {
            draw_plain_piece(code, px, py, pw, ph);
        }
        if (area_ && area_->palette == i) {
            fl_color(FL_RED);
            fl_rect(cell_x(i), cell_y(i), kCell, kCell);
            fl_rect(cell_x(i) + 1, cell_y(i) + 1, kCell - 2, kCell - 2);
        }
    }
    fl_pop_clip();
}

int piece_palette::handle(int event) {
    if (event != FL_PUSH) return Fl_Widget::handle(event);
    const int i = index_at(Fl::event_x(), Fl::event_y());
    if (area_ && i >= 0) {
        area_->choose(area_->palette == i ? -1 : i);
        redraw();
        area_->redraw();
        do_callback();
    }
    return 1;
}
