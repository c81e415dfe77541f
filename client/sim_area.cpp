// The picture area and the corner picking; see sim_area.h.
#include "client/sim_area.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "client/capture.h"
#include "client/client_board_dialog.h"
#include "client/client_settings.h"
#include "client/send_move.h"

namespace client {

int& nextCornerIsFirst() {
    static int toggle = 0;
    return toggle;
}

int pickCorner(int frameX, int frameY, std::FILE* out) {
    ClientSettings& s = clientSettings();
    int& first = nextCornerIsFirst();
    if (first == 1) {
        s.corner1X = frameX, s.corner1Y = frameY;
    } else {
        s.corner2X = frameX, s.corner2Y = frameY;
    }
    std::fprintf(out, "%d,%d  %d,%d\n", s.corner1X, s.corner1Y, s.corner2X, s.corner2Y);
    const int completed = first;
    if (completed) saveClientSettings();
    first = 1 - first;
    return completed;
}

}  // namespace client

sim_area::sim_area(int x, int y) : Fl_Widget(x, y, 100, 100) {}

void sim_area::draw() {
    const client::ClientCapture& c = client::clientCapture();
    if (c.width > 0 && c.height > 0 && !c.pixels.empty()) {
        fl_draw_image(c.pixels.data(), x(), y(), c.width, c.height, 3, 0);
    }
    const client::ClientSettings& s = client::clientSettings();
    fl_push_clip(x(), y(), w(), h());
    // Rings with a cross, large enough to find on a busy board picture.
    fl_color(fl_rgb_color(0, 255, 0));
    const int corners[2][2] = {{s.corner1X, s.corner1Y}, {s.corner2X, s.corner2Y}};
    for (const auto& p : corners) {
        const int cx = x() + p[0] - c.offsetX, cy = y() + p[1] - c.offsetY;
        fl_line_style(FL_SOLID, 2);
        fl_arc(cx - 7, cy - 7, 14, 14, 0, 360);
        fl_line(cx - 10, cy, cx + 10, cy);
        fl_line(cx, cy - 10, cx, cy + 10);
        fl_line_style(0);
    }
    fl_pop_clip();
}

int sim_area::handle(int event) {
    switch (event) {
        case FL_PUSH: {
            auto* dialog = dynamic_cast<client_board_dialog*>(window());
            const client::ClientCapture& c = client::clientCapture();
            // Corners belong to a picture of a chosen window.
            if (!dialog || !dialog->set_box.value() || c.width == 0) return 1;
            if (client::pickCorner(c.offsetX + Fl::event_x() - x(), c.offsetY + Fl::event_y()))
                dialog->set_box.value(0);
            std::fflush(stdout);
            redraw();
            return 1;
        }
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        default:
            return 0;
    }
}
