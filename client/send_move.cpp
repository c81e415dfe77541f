// Move clicks on the outside client.  The trace lines are read by people who
// set the client up, so their wording stays fixed; "exit send move" has no
// line end by long habit.
#include "client/send_move.h"

#include <algorithm>
#include <cstdlib>

#include "client/outside_window.h"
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

// Each press and release gets a pause of its own: a program that reads its
// pointer position when it handles the press (xboard does) would otherwise
// see the pointer already at the next point.
constexpr int kEventPauseMs = 60;
// How long the window may take to come to the front (and be restored).
constexpr int kReadyTimeoutMs = 2000;

SendResult clickMove(WindowSystem& ws, WindowId w, int from, int to, int flip, std::FILE* out) {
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
    std::fprintf(out, "b1 %d %d\n", ws.frameRect(w).left, ws.frameRect(w).top);
    const SendResult ready = makeReady(w, {a, b}, kReadyTimeoutMs);
    if (ready != SendResult::Sent) return ready;
    std::fprintf(out, "a1\n");
    // Raising or restoring may have moved the window: take its place now.
    const WindowRect frame = ws.frameRect(w);
    const int down = kMouseAbsolute | kMouseMove | kMouseLeftDown;
    const int up = kMouseAbsolute | kMouseMove | kMouseLeftUp;
    auto event = [&](int flags, const PixelPoint* p) {
        ws.mouseEvent(flags, p ? absoluteUnits(frame.left, p->x, sw) : 0,
                      p ? absoluteUnits(frame.top, p->y, sh) : 0);
        ws.pause(kEventPauseMs);
    };
    event(down, &a);
    if (s.dragMode == 1) {
        event(up, &b);
    } else {
        event(kMouseLeftUp, nullptr);
        event(down, &b);
        event(kMouseLeftUp, nullptr);
    }
    std::fprintf(out, "a2\n");
    return SendResult::Sent;
}

}  // namespace

SendResult sendMove(int from, int to, int flip, std::FILE* out) {
    std::fprintf(out, "send move %d\n", flip);
    WindowSystem& ws = windowSystem();
    SendResult result = SendResult::NoWindow;
    if (const WindowId w = findOutsideWindow())
        result = clickMove(ws, w, from, to, flip, out);
    else if (windowLost())
        result = SendResult::WindowGone;
    std::fprintf(out, "exit send move");
    std::fflush(out);
    return result;
}

}  // namespace client
