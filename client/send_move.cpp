// Move clicks on the outside client.  The trace lines are read by people who
// set the client up, so their wording stays fixed; "exit send move" has no
// line end by long habit.
#include "client/send_move.h"

#include <algorithm>
#include <cstdlib>

#include "client/window_system.h"

namespace client {

ClientSettings& clientSettings() {
    static ClientSettings settings;
    return settings;
}

PixelPoint boardPointPixel(int square, int flip, const ClientSettings& s) {
    int c = square % 9, r = square / 9;
    if (flip == 0) {
        c = 8 - c;
        r = 9 - r;
    }
    return {std::min(s.corner1X, s.corner2X) + std::abs(s.corner2X - s.corner1X) * c / 8,
            std::min(s.corner1Y, s.corner2Y) + std::abs(s.corner2Y - s.corner1Y) * (9 - r) / 9};
}

namespace {

// Absolute mouse units (0..65535 across the screen) of a point in the frame.
int absoluteUnits(int origin, int offset, int screen) {
    return static_cast<int>((static_cast<long long>(origin + offset) * 65536) / screen);
}

void clickMove(WindowSystem& ws, WindowId w, int from, int to, int flip, std::FILE* out) {
    const ClientSettings& s = clientSettings();
    int fc = from % 9, fr = from / 9, tc = to % 9, tr = to / 9;
    std::fprintf(out, "%d %d %d %d isflip=%d\n", fc, fr, tc, tr, flip);
    if (flip == 0) {
        fc = 8 - fc, fr = 9 - fr, tc = 8 - tc, tr = 9 - tr;
    }
    std::fprintf(out, "%d %d %d %d\n", fc, fr, tc, tr);
    const PixelPoint a = boardPointPixel(from, flip, s), b = boardPointPixel(to, flip, s);
    std::fprintf(out, "%d %d %d %d\n", a.x, a.y, b.x, b.y);
    int sw = 1, sh = 1;
    ws.screenSize(sw, sh);
    if (sw <= 0 || sh <= 0) sw = sh = 1;
    const WindowRect frame = ws.frameRect(w);
    std::fprintf(out, "b1 %d %d\n", frame.left, frame.top);
    ws.bringToFront(w);
    std::fprintf(out, "a1\n");
    const int down = kMouseAbsolute | kMouseMove | kMouseLeftDown;
    const int up = kMouseAbsolute | kMouseMove | kMouseLeftUp;
    ws.mouseEvent(down, absoluteUnits(frame.left, a.x, sw), absoluteUnits(frame.top, a.y, sh));
    if (s.dragMode == 1) {
        ws.mouseEvent(up, absoluteUnits(frame.left, b.x, sw), absoluteUnits(frame.top, b.y, sh));
    } else {
        ws.mouseEvent(kMouseLeftUp, 0, 0);
        ws.mouseEvent(down, absoluteUnits(frame.left, b.x, sw), absoluteUnits(frame.top, b.y, sh));
        ws.mouseEvent(kMouseLeftUp, 0, 0);
    }
    std::fprintf(out, "a2\n");
}

}  // namespace

int sendMove(int from, int to, int flip, std::FILE* out) {
    std::fprintf(out, "send move %d\n", flip);
    WindowSystem& ws = windowSystem();
    int sent = 0;
    for (WindowId w : ws.topLevelWindows()) {
        if (ws.title(w) != clientSettings().targetTitle) continue;
        clickMove(ws, w, from, to, flip, out);
        sent = 1;
        break;
    }
    std::fprintf(out, "exit send move");
    return sent;
}

}  // namespace client
