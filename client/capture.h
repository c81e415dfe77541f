// The picture of the outside client's window that the user marks the board
// corners on, and the scan that lists the desktop's windows and takes that
// picture.
//
// Copying a window's pixels is a window-system service beside those of
// window_system.h; it has its own small interface so that the scan can be
// tested with a fake.  The X11 backend provides both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/window_system.h"

namespace client {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The pixels of `client` (a part of a window's client rectangle on the
    // screen, in screen coordinates), row by row from the top, each
    // 0x00BBGGRR.  False when the window system could not copy them.
    virtual bool captureClient(WindowId w, const WindowRect& client,
                               std::vector<std::uint32_t>& colours) = 0;
};

// The capture service in use; never null.  setScreenCapture(nullptr)
// restores the one that copies nothing.  The caller keeps ownership.
ScreenCapture& screenCapture();
void setScreenCapture(ScreenCapture* backend);

// The last picture taken; empty (all zero) until the first capture.
struct ClientCapture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // width * height * 3: red, green, blue
    // The picture's top-left corner (the client area's, or where the client
    // area enters the screen) relative to the frame's top-left corner.
    int offsetX = 0, offsetY = 0;
};

ClientCapture& clientCapture();

// A picture of `colours` (0x00BBGGRR each, width * height); offset 0.
ClientCapture makePicture(int width, int height, const std::vector<std::uint32_t>& colours);

// Replaces the picture by `colours`; the offset stays.
void storeCapture(int width, int height, const std::vector<std::uint32_t>& colours);

// A picture of the part of w's client area on the screen as the screen shows
// it now (however large the window), with the offset of that part in the
// frame; nothing is raised.  False when no part is on the screen or it could
// not be copied.
bool takePicture(WindowId w, ClientCapture& picture);

// One pass over the top-level windows: the title of every visible one but
// those in `skip` is appended to `titles` (in the window system's order, as
// cleanTitle makes it) and its id to `ids`.  The window in use, when it is
// listed, or else each window titled targetTitle is brought to the front,
// given `waitSeconds` to repaint, and captured into clientCapture() with
// takePicture.  Returns how many windows were
// captured; the picture is the last one's.
int scanWindows(std::vector<std::string>& titles, unsigned waitSeconds = 1,
                std::FILE* out = stdout, std::vector<WindowId>* ids = nullptr,
                const std::vector<WindowId>& skip = {});

}  // namespace client
