// The picture area and the corner picking; see sim_area.h.
#include "client/sim_area.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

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

void sim_area::fit(int maxW, int maxH) {
    const client::ClientCapture& c = client::clientCapture();
    scale_ = 1;
    if (c.width > maxW) scale_ = static_cast<double>(maxW) / c.width;
    if (c.height * scale_ > maxH) scale_ = static_cast<double>(maxH) / c.height;
    shownW_ = std::max(1, static_cast<int>(c.width * scale_));
    shownH_ = std::max(1, static_cast<int>(c.height * scale_));
    if (c.width <= 0 || c.height <= 0) shownW_ = shownH_ = 0;
    shown_.assign(static_cast<std::size_t>(shownW_) * shownH_ * 3, 0);
    // Each shown pixel is the mean of the picture pixels it stands for, so
    // thin board lines stay visible.
    for (int y = 0; y < shownH_; ++y) {
        const int y0 = static_cast<int>(y / scale_);
        const int y1 = std::max(y0 + 1, std::min(c.height, static_cast<int>((y + 1) / scale_)));
        for (int x = 0; x < shownW_; ++x) {
            const int x0 = static_cast<int>(x / scale_);
            const int x1 = std::max(x0 + 1, std::min(c.width, static_cast<int>((x + 1) / scale_)));
            long sum[3] = {0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += c.pixels[(static_cast<std::size_t>(yy) * c.width + xx) * 3 + k];
            const long n = static_cast<long>(y1 - y0) * (x1 - x0);
            for (int k = 0; k < 3; ++k)
                shown_[(static_cast<std::size_t>(y) * shownW_ + x) * 3 + k] =
                    static_cast<unsigned char>(sum[k] / n);
        }
    }
    size(shownW_, shownH_);
}

void sim_area::draw() {
    const client::ClientCapture& c = client::clientCapture();
    if (shownW_ > 0 && shownH_ > 0 && !shown_.empty()) {
        fl_draw_image(shown_.data(), x(), y(), shownW_, shownH_, 3, 0);
    }
    const client::ClientSettings& s = client::clientSettings();
    fl_push_clip(x(), y(), w(), h());
    // Rings with a cross, large enough to find on a busy board picture:
    // green the corners in use, yellow those the board finder proposes.
    auto ring = [&](int frameX, int frameY) {
        const int cx = x() + static_cast<int>((frameX - c.offsetX) * scale_);
        const int cy = y() + static_cast<int>((frameY - c.offsetY) * scale_);
        fl_line_style(FL_SOLID, 2);
        fl_arc(cx - 7, cy - 7, 14, 14, 0, 360);
        fl_line(cx - 10, cy, cx + 10, cy);
        fl_line(cx, cy - 10, cx, cy + 10);
        fl_line_style(0);
    };
    if (proposed) {
        fl_color(fl_rgb_color(255, 220, 0));
        ring(proposal[0], proposal[1]);
        ring(proposal[2], proposal[3]);
    }
    fl_color(fl_rgb_color(0, 255, 0));
    ring(s.corner1X, s.corner1Y);
    ring(s.corner2X, s.corner2Y);
    fl_pop_clip();
}

int sim_area::handle(int event) {
    switch (event) {
        case FL_PUSH: {
            auto* dialog = dynamic_cast<client_board_dialog*>(window());
            const client::ClientCapture& c = client::clientCapture();
            // Corners belong to a picture of a chosen window.
            if (!dialog || !dialog->set_box.value() || c.width == 0) return 1;
            const int px = static_cast<int>((Fl::event_x() - x()) / scale_ + 0.5);
            const int py = static_cast<int>((Fl::event_y() - y()) / scale_ + 0.5);
            if (client::pickCorner(c.offsetX + px, c.offsetY + py)) dialog->set_box.value(0);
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
