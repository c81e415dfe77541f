// The X11 backend of the outside client's window services: top-level
// windows with their titles and rectangles, raising, copying pixels, and
// absolute mouse input through the XTest extension.  It keeps a display
// connection of its own, used only with the GUI lock held, so it never
// disturbs the toolkit's event queue.
#pragma once

#include <memory>

#include "client/capture.h"
#include "client/window_system.h"

namespace client {

class X11WindowSystem final : public WindowSystem, public ScreenCapture {
public:
    // Connects to the display (null: $DISPLAY); null when that fails.
    static std::unique_ptr<X11WindowSystem> open(const char* displayName = nullptr);
    ~X11WindowSystem() override;

    std::vector<WindowId> topLevelWindows() override;
    bool isVisible(WindowId w) override;
    std::string title(WindowId w) override;
    WindowRect frameRect(WindowId w) override;
    WindowRect clientRect(WindowId w) override;
    void bringToFront(WindowId w) override;
    bool isMinimised(WindowId w) override;
    bool exists(WindowId w) override;
    WindowId windowAt(int x, int y) override;
    std::vector<WindowRect> windowsAbove(WindowId w) override;
    void pause(int milliseconds) override;
    void screenSize(int& width, int& height) override;
    void mouseEvent(int flags, int x, int y) override;
    bool captureClient(WindowId w, const WindowRect& client,
                       std::vector<std::uint32_t>& colours) override;

    // False when the server lacks XTest: windows are listed and captured,
    // but no mouse input can be made.
    bool canClick() const { return hasXTest_; }

    struct Impl;

private:
    explicit X11WindowSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool hasXTest_ = false;
};

// Installs the X11 backend for the process when a display can be opened;
// otherwise the outside client stays absent (with a message).  Returns 1
// when installed.
int installDesktopWindowSystem();

// Pixel on a screen `size` pixels long that absolute unit `units` (0..65535
// across the screen) stands for: the inverse of units = pixel * 65536 / size
// truncated, so a point converted to units and back lands where it was.
int absoluteToPixel(int units, int size);

}  // namespace client
