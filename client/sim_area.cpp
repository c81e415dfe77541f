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
    fl_color(fl_rgb_color(0, 255, 0));
    const client::ClientSettings& s = client::clientSettings();
    const int corners[2][2] = {{s.corner1X, s.corner1Y}, {s.corner2X, s.corner2Y}};
    for (const auto& p : corners) {
        fl_arc(x() + p[0] - c.offsetX - 3, y() + p[1] - c.offsetY - 3, 6, 6, 0, 360);
    }
}

int sim_area::handle(int event) {
    switch (event) {
        case FL_PUSH: {
            auto* dialog = dynamic_cast<client_board_dialog*>(window());
            if (!dialog || !dialog->set_box.value()) return 1;
            const client::ClientCapture& c = client::clientCapture();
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
