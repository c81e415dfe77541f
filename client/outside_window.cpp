// Finding the outside client's window and readying it; see outside_window.h.
#include "client/outside_window.h"

#include <algorithm>
#include <cstdlib>

namespace client {

namespace {

WindowId inUse = 0;
bool lost = false;
std::function<bool(WindowId)> replacementCheck;

bool hasSize(const WindowRect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

const char* describe(SendResult r) {
    switch (r) {
        case SendResult::Sent:
            return "sent";
        case SendResult::NoWindow:
            return "no window with the title";
        case SendResult::NotViewable:
            return "the window stays minimised or hidden";
        case SendResult::Covered:
            return "another window covers its board";
        case SendResult::NotTaken:
            return "its board did not take the move";
        case SendResult::Disagrees:
            return "its board does not show our game";
        case SendResult::WindowGone:
            return "its window is gone, and no other window with its title shows our game";
    }
    return "?";
}

WindowId windowInUse() { return inUse; }
void useWindow(WindowId w) {
    inUse = w;
    lost = false;
}
void setReplacementCheck(std::function<bool(WindowId)> check) {
    replacementCheck = std::move(check);
}
bool windowLost() { return lost; }

bool holdsCorners(WindowSystem& ws, WindowId w, const ClientSettings& s) {
    const WindowRect frame = ws.frameRect(w), client = ws.clientRect(w);
    if (!hasSize(client)) return false;
    // The corners are frame-relative; the client area's place in the frame.
    const int left = client.left - frame.left, top = client.top - frame.top;
    const int right = left + (client.right - client.left);
    const int bottom = top + (client.bottom - client.top);
    for (int x : {s.corner1X, s.corner2X})
        if (x < left || x >= right) return false;
    for (int y : {s.corner1Y, s.corner2Y})
        if (y < top || y >= bottom) return false;
    return true;
}

WindowId findOutsideWindow() {
    WindowSystem& ws = windowSystem();
    if (inUse && ws.exists(inUse) && (ws.isVisible(inUse) || ws.isMinimised(inUse)) &&
        hasSize(ws.clientRect(inUse))) {
        return inUse;
    }
    // Another program's window may carry the same title (a second board,
    // a new game window): it is no board of ours until it shows our game.
    if (inUse) lost = true;
    inUse = 0;
    const ClientSettings& s = clientSettings();
    for (WindowId w : ws.topLevelWindows()) {
        if (!ws.isVisible(w) || cleanTitle(ws.title(w)) != s.targetTitle) continue;
        if (!holdsCorners(ws, w, s)) continue;
        if (lost && !(replacementCheck && replacementCheck(w))) continue;
        inUse = w;
        lost = false;
        break;
    }
    return inUse;
}

std::vector<PixelPoint> boardArea(const ClientSettings& s) {
    const int left = std::min(s.corner1X, s.corner2X), top = std::min(s.corner1Y, s.corner2Y);
    const int width = std::abs(s.corner2X - s.corner1X), height = std::abs(s.corner2Y - s.corner1Y);
    std::vector<PixelPoint> points;
    // Half steps -1..17 across the 8 steps between columns, -1..19 down.
    for (int j = -1; j <= 19; ++j)
        for (int i = -1; i <= 17; ++i)
            points.push_back({left + width * i / 16, top + height * j / 18});
    return points;
}

bool isUncovered(WindowId w, const std::vector<PixelPoint>& framePoints) {
    WindowSystem& ws = windowSystem();
    if (!ws.isVisible(w)) return false;
    const WindowRect frame = ws.frameRect(w), client = ws.clientRect(w);
    if (!hasSize(client)) return false;
    // One question for the whole board: the windows above it, each a
    // rectangle; a point beyond the client area shows nothing of the board.
    const std::vector<WindowRect> above = ws.windowsAbove(w);
    return std::all_of(framePoints.begin(), framePoints.end(), [&](const PixelPoint& p) {
        const int x = std::clamp(frame.left + p.x, client.left, client.right - 1);
        const int y = std::clamp(frame.top + p.y, client.top, client.bottom - 1);
        return std::none_of(above.begin(), above.end(), [&](const WindowRect& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
    });
}

SendResult makeReady(WindowId w, const std::vector<PixelPoint>& framePoints, int timeoutMs) {
    WindowSystem& ws = windowSystem();
    constexpr int kStep = 50;
    // The request is repeated now and then: a window manager may drop one
    // made while it was busy with the window (restoring it, say).
    for (int waited = 0;; waited += kStep) {
        if (waited % 500 == 0) ws.bringToFront(w);
        if (!ws.exists(w)) return SendResult::NoWindow;
        if (isUncovered(w, framePoints)) return SendResult::Sent;
        if (waited >= timeoutMs) break;
        ws.pause(kStep);
    }
    return ws.isVisible(w) ? SendResult::Covered : SendResult::NotViewable;
}

}  // namespace client
