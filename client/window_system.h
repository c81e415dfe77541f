// The window-system services the outside client needs: listing top-level
// windows, reading their titles and rectangles, raising one, and synthesising
// absolute mouse input.
//
// The move clicks and the board capture are written against this interface
// only, so they can be tested with a fake.  The backend in use is chosen with
// setWindowSystem; until a real one (X11 with XTest) is installed the program
// uses one that finds no windows, so moves are announced but never clicked.
#pragma once

#include <string>
#include <vector>

namespace client {

using WindowId = unsigned long;

struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Mouse event flags, absolute coordinates 0..65535 across the screen.
constexpr int kMouseMove = 0x0001;
constexpr int kMouseLeftDown = 0x0002;
constexpr int kMouseLeftUp = 0x0004;
constexpr int kMouseAbsolute = 0x8000;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Top-level windows in the order the window system gives them.
    virtual std::vector<WindowId> topLevelWindows() = 0;
    virtual bool isVisible(WindowId w) = 0;
    // The title, at most 255 bytes.
    virtual std::string title(WindowId w) = 0;
    // Frame and client rectangles in screen coordinates.
    virtual WindowRect frameRect(WindowId w) = 0;
    virtual WindowRect clientRect(WindowId w) = 0;
    // Also restores a minimised window; the window manager may take a moment.
    virtual void bringToFront(WindowId w) = 0;
    // Iconified by the user or the window manager (not viewable, but it can
    // be brought back); false for a withdrawn or viewable window.
    virtual bool isMinimised(WindowId w) = 0;
    // False once the window has been destroyed (or never was one).
    virtual bool exists(WindowId w) = 0;
    // The top-level window whose visible part holds screen point (x, y),
    // that is the one a click there would reach; 0 when none.
    virtual WindowId windowAt(int x, int y) = 0;
    // The rectangles (screen coordinates) of the viewable top-level
    // windows stacked above w, menus and tooltips among them: what may
    // hide a part of it.  Empty when w is topmost or unknown, and from a
    // backend that cannot tell.
    virtual std::vector<WindowRect> windowsAbove(WindowId) { return {}; }
    // Waits, so that the window system and the other program catch up.
    virtual void pause(int milliseconds) = 0;
    virtual void screenSize(int& width, int& height) = 0;
    // flags: a combination of the kMouse values; x, y absolute units when
    // kMouseAbsolute is set, ignored otherwise.
    virtual void mouseEvent(int flags, int x, int y) = 0;
};

// A window's title as the settings keep it and the setup list shows it:
// control bytes (line ends among them) replaced by '?', so that a title can
// never break the lines of "client.sav".  Titles are matched in this form.
std::string cleanTitle(std::string title);

// The backend in use; never null.  setWindowSystem(nullptr) restores the one
// that finds no windows.  The caller keeps ownership.
WindowSystem& windowSystem();
void setWindowSystem(WindowSystem* backend);

}  // namespace client
