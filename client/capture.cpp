// The picture of the outside client and the window scan; see capture.h.
#include "client/capture.h"

#include <unistd.h>

#include <algorithm>

#include "client/outside_window.h"
#include "client/send_move.h"

namespace client {

namespace {

class NoCapture final : public ScreenCapture {
public:
    bool captureClient(WindowId, const WindowRect&, std::vector<std::uint32_t>&) override {
        return false;
    }
};

NoCapture noCapture;
ScreenCapture* currentCapture = &noCapture;

}  // namespace

ScreenCapture& screenCapture() { return *currentCapture; }
void setScreenCapture(ScreenCapture* backend) { currentCapture = backend ? backend : &noCapture; }

ClientCapture& clientCapture() {
    static ClientCapture capture;
    return capture;
}

ClientCapture makePicture(int width, int height, const std::vector<std::uint32_t>& colours) {
    ClientCapture c;
    c.width = std::max(width, 0);
    c.height = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(c.width) * c.height;
    c.pixels.assign(count * 3, 0);
    for (std::size_t i = 0; i < count && i < colours.size(); ++i) {
        const std::uint32_t colour = colours[i];
        c.pixels[i * 3] = colour & 0xff;
        c.pixels[i * 3 + 1] = (colour >> 8) & 0xff;
        c.pixels[i * 3 + 2] = (colour >> 16) & 0xff;
    }
    return c;
}

void storeCapture(int width, int height, const std::vector<std::uint32_t>& colours) {
    ClientCapture& c = clientCapture();
    ClientCapture picture = makePicture(width, height, colours);
    c.width = picture.width;
    c.height = picture.height;
    c.pixels = std::move(picture.pixels);
}

namespace {

// The part of r on the screen; empty when none is.
WindowRect onScreen(WindowSystem& ws, const WindowRect& r) {
    int width = 0, height = 0;
    ws.screenSize(width, height);
    WindowRect shown;
    shown.left = std::max(r.left, 0);
    shown.top = std::max(r.top, 0);
    shown.right = std::max(std::min(r.right, width), shown.left);
    shown.bottom = std::max(std::min(r.bottom, height), shown.top);
    return shown;
}

bool isEmpty(const WindowRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Only the part on the screen can be seen, and a window may be far larger
// than the screen: a picture is that part alone, its offset where that part
// begins in the frame.
bool takePicture(WindowId w, ClientCapture& picture) {
    WindowSystem& ws = windowSystem();
    const WindowRect frame = ws.frameRect(w), shown = onScreen(ws, ws.clientRect(w));
    std::vector<std::uint32_t> colours;
    if (isEmpty(shown) || !screenCapture().captureClient(w, shown, colours)) return false;
    picture = makePicture(shown.right - shown.left, shown.bottom - shown.top, colours);
    picture.offsetX = shown.left - frame.left;
    picture.offsetY = shown.top - frame.top;
    return true;
}

int scanWindows(std::vector<std::string>& titles, unsigned waitSeconds, std::FILE* out,
                std::vector<WindowId>* ids, const std::vector<WindowId>& skip) {
    WindowSystem& ws = windowSystem();
    // The window chosen before is the one pictured while it is listed;
    // otherwise every window with the title, the last one's picture staying.
    const WindowId chosen = windowInUse();
    bool chosenListed = false;
    const std::vector<WindowId> windows = ws.topLevelWindows();
    for (WindowId w : windows)
        chosenListed = chosenListed || (w == chosen && ws.isVisible(w));
    int captured = 0;
    for (WindowId w : windows) {
        if (!ws.isVisible(w)) continue;
        if (std::find(skip.begin(), skip.end(), w) != skip.end()) continue;
        const std::string title = cleanTitle(ws.title(w));
        const WindowRect frame = ws.frameRect(w), client = ws.clientRect(w);
        if (client.bottom < 0) continue;  // minimised
        titles.push_back(title);
        if (ids) ids->push_back(w);
        if (chosenListed ? w != chosen : title != clientSettings().targetTitle) continue;
        ws.bringToFront(w);
        if (waitSeconds) sleep(waitSeconds);
        std::fprintf(out, "%d %d\n", frame.right - frame.left, frame.bottom - frame.top);
        ws.bringToFront(w);
        if (isEmpty(onScreen(ws, client))) {
            std::fprintf(stderr,
                         "zorvak: window \"%s\" shows no part of itself on the screen; the "
                         "previous picture stays\n",
                         title.c_str());
            continue;
        }
        ClientCapture picture;
        if (!takePicture(w, picture)) {
            std::fprintf(stderr,
                         "zorvak: could not copy the picture of window \"%s\"; the "
                         "previous picture stays\n",
                         title.c_str());
            continue;
        }
        // The offset belongs to the picture, so both change together.
        clientCapture() = std::move(picture);
        ++captured;
    }
    return captured;
}

}  // namespace client
