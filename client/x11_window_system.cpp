// X11 backend of the outside client's window services; see
// x11_window_system.h.
#include "client/x11_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace client {

struct X11WindowSystem::Impl {
    Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;
    Atom wmState = 0, netWmName = 0, utf8String = 0, netActiveWindow = 0;
};

namespace {

// Errors on our own connection (a window that vanished between the listing
// and the question) are noted, not fatal.  The handler is ours only while
// one of our calls runs.
int trappedErrors = 0;
int noteError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : dpy_(d) {
        XSync(dpy_, False);
        trappedErrors = 0;
        previous_ = XSetErrorHandler(noteError);
    }
    ~ErrorTrap() {
        XSync(dpy_, False);
        XSetErrorHandler(previous_);
    }
    bool failed() {
        XSync(dpy_, False);
        return trappedErrors != 0;
    }

private:
    Display* dpy_;
    XErrorHandler previous_;
};

// Window titles arrive as UTF-8; the program's texts are Big5.  A title
// with characters Big5 lacks stays in UTF-8.
std::string utf8ToBig5(const std::string& utf8) {
    bool ascii = std::all_of(utf8.begin(), utf8.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return utf8;
    iconv_t cd = iconv_open("BIG5", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return utf8;
    out.resize(out.size() - ol);
    return out;
}

// The 8-bit value of a colour channel given its mask in the visual.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long bits = mask >> shift;
    int width = 0;
    while ((bits >> width) & 1) ++width;
    const unsigned long v = (pixel & mask) >> shift;
    if (width >= 8) return static_cast<unsigned>(v >> (width - 8));
    return static_cast<unsigned>(v * 255 / bits);
}

}  // namespace

std::unique_ptr<X11WindowSystem> X11WindowSystem::open(const char* displayName) {
    Display* dpy = XOpenDisplay(displayName);
    if (!dpy) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->dpy = dpy;
    impl->screen = DefaultScreen(dpy);
    impl->root = RootWindow(dpy, impl->screen);
    impl->wmState = XInternAtom(dpy, "WM_STATE", False);
    impl->netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    impl->utf8String = XInternAtom(dpy, "UTF8_STRING", False);
    impl->netActiveWindow = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    std::unique_ptr<X11WindowSystem> ws(new X11WindowSystem(std::move(impl)));
    int event, error, major, minor;
    ws->hasXTest_ = XTestQueryExtension(dpy, &event, &error, &major, &minor);
    return ws;
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11WindowSystem::~X11WindowSystem() {
    if (impl_->dpy) XCloseDisplay(impl_->dpy);
}

namespace {

bool hasProperty(Display* dpy, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, property, 0, 0, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) != Success) {
        return false;
    }
    if (data) XFree(data);
    return type != None;
}

// The application window inside a window manager's frame: the first
// descendant carrying WM_STATE.  0 when there is none.
Window findClient(Display* dpy, Window w, Atom wmState, int depth) {
    if (hasProperty(dpy, w, wmState)) return w;
    if (depth == 0) return 0;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = findClient(dpy, children[i], wmState, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

// The child of the root that holds w: the frame a window manager put
// around it, or w itself.
Window frameOf(Display* dpy, Window w, Window rootWindow) {
    for (int guard = 0; guard < 64; ++guard) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (parent == rootWindow || parent == 0) return w;
        w = parent;
    }
    return w;
}

WindowRect absoluteRect(Display* dpy, Window w, Window rootWindow, bool withBorder) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return {};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, w, rootWindow, 0, 0, &x, &y, &child);
    const int b = withBorder ? a.border_width : 0;
    return {x - b, y - b, x + a.width + b, y + a.height + b};
}

}  // namespace

std::vector<WindowId> X11WindowSystem::topLevelWindows() {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<WindowId> windows;
    if (!XQueryTree(dpy, impl_->root, &root, &parent, &children, &count)) return windows;
    // The tree lists bottom to top; the topmost window comes first here.
    for (unsigned i = count; i-- > 0;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a)) continue;
        const Window client = findClient(dpy, children[i], impl_->wmState, 3);
        // Some window managers make their frames override-redirect (icewm
        // does): such a child counts when it holds a managed window.  The
        // others (menus, tooltips, balloons) are no program's window.
        if (a.override_redirect && !client) continue;
        windows.push_back(client ? client : children[i]);
    }
    if (children) XFree(children);
    return windows;
}

bool X11WindowSystem::isVisible(WindowId w) {
    ErrorTrap trap(impl_->dpy);
    XWindowAttributes a;
    if (!XGetWindowAttributes(impl_->dpy, w, &a)) return false;
    return !trap.failed() && a.map_state == IsViewable;
}

std::string X11WindowSystem::title(WindowId w) {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    std::string text;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, impl_->netWmName, 0, 1024, False, impl_->utf8String, &type,
                           &format, &items, &after, &data) == Success &&
        type == impl_->utf8String && format == 8 && data) {
        text.assign(reinterpret_cast<char*>(data), items);
    } else {
        XTextProperty prop;
        if (XGetWMName(dpy, w, &prop) && prop.value) {
            char** list = nullptr;
            int n = 0;
            if (Xutf8TextPropertyToTextList(dpy, &prop, &list, &n) >= Success && n > 0 && list) {
                text = list[0];
                XFreeStringList(list);
            } else {
                text.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
            }
            XFree(prop.value);
        }
    }
    if (data) XFree(data);
    text = utf8ToBig5(text);
    if (text.size() > 255) text.resize(255);
    return text;
}

WindowRect X11WindowSystem::frameRect(WindowId w) {
    ErrorTrap trap(impl_->dpy);
    return absoluteRect(impl_->dpy, frameOf(impl_->dpy, w, impl_->root), impl_->root, true);
}

WindowRect X11WindowSystem::clientRect(WindowId w) {
    ErrorTrap trap(impl_->dpy);
    return absoluteRect(impl_->dpy, w, impl_->root, false);
}

void X11WindowSystem::bringToFront(WindowId w) {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    // Mapping a minimised window asks for it back (its WM_STATE becomes
    // normal); a window manager would otherwise leave it iconified.
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, w, &a) && a.map_state != IsViewable) XMapWindow(dpy, w);
    XRaiseWindow(dpy, frameOf(dpy, w, impl_->root));
    // A window manager decides about raising and focus itself; ask it too.
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = impl_->netActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // a request on the user's behalf
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

bool X11WindowSystem::isMinimised(WindowId w) {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(dpy, w, impl_->wmState, 0, 2, False, impl_->wmState, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32 && items >= 1) {
        iconic = reinterpret_cast<long*>(data)[0] == IconicState;
    }
    if (data) XFree(data);
    return iconic && !trap.failed();
}

bool X11WindowSystem::exists(WindowId w) {
    ErrorTrap trap(impl_->dpy);
    XWindowAttributes a;
    return XGetWindowAttributes(impl_->dpy, w, &a) && !trap.failed();
}

WindowId X11WindowSystem::windowAt(int x, int y) {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    // The root's child under the point is the topmost mapped frame there;
    // the application window inside it is what the listing names.
    int cx = 0, cy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, impl_->root, impl_->root, x, y, &cx, &cy, &child) || !child)
        return 0;
    const Window client = findClient(dpy, child, impl_->wmState, 3);
    return trap.failed() ? 0 : (client ? client : child);
}

std::vector<WindowRect> X11WindowSystem::windowsAbove(WindowId w) {
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    std::vector<WindowRect> above;
    const Window frame = frameOf(dpy, w, impl_->root);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, impl_->root, &root, &parent, &children, &count)) return above;
    // The tree lists bottom to top: what follows the frame lies over it.
    bool over = false;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == frame) {
            over = true;
            continue;
        }
        XWindowAttributes a;
        if (!over || !XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        above.push_back({a.x - a.border_width, a.y - a.border_width,
                         a.x + a.width + a.border_width, a.y + a.height + a.border_width});
    }
    if (children) XFree(children);
    return above;
}

void X11WindowSystem::pause(int milliseconds) {
    XFlush(impl_->dpy);
    if (milliseconds > 0) usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

void X11WindowSystem::screenSize(int& width, int& height) {
    width = DisplayWidth(impl_->dpy, impl_->screen);
    height = DisplayHeight(impl_->dpy, impl_->screen);
}

int absoluteToPixel(int units, int size) {
    if (size <= 0) return 0;
    // Rounding up undoes the truncation of pixel * 65536 / size exactly
    // while the screen is narrower than 65536 pixels.
    const long long p = (static_cast<long long>(units) * size + 65535) / 65536;
    return static_cast<int>(std::clamp<long long>(p, 0, size - 1));
}

void X11WindowSystem::mouseEvent(int flags, int x, int y) {
    if (!hasXTest_) return;
    Display* dpy = impl_->dpy;
    ErrorTrap trap(dpy);
    if ((flags & kMouseAbsolute) && (flags & kMouseMove)) {
        int w = 1, h = 1;
        screenSize(w, h);
        XTestFakeMotionEvent(dpy, impl_->screen, absoluteToPixel(x, w), absoluteToPixel(y, h),
                             CurrentTime);
    }
    if (flags & kMouseLeftDown) XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    if (flags & kMouseLeftUp) XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
}

bool X11WindowSystem::captureClient(WindowId, const WindowRect& client,
                                    std::vector<std::uint32_t>& colours) {
    Display* dpy = impl_->dpy;
    const int width = std::max(client.right - client.left, 0);
    const int height = std::max(client.bottom - client.top, 0);
    colours.assign(static_cast<std::size_t>(width) * height, 0);
    int sw = 1, sh = 1;
    screenSize(sw, sh);
    // Only the part on the screen can be read; the rest stays black.
    const int x0 = std::max(client.left, 0), y0 = std::max(client.top, 0);
    const int x1 = std::min(client.right, sw), y1 = std::min(client.bottom, sh);
    if (x1 <= x0 || y1 <= y0) return true;
    ErrorTrap trap(dpy);
    XImage* image = XGetImage(dpy, impl_->root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image || trap.failed()) {
        if (image) XDestroyImage(image);
        return false;
    }
    const Visual* v = DefaultVisual(dpy, impl_->screen);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned long p = XGetPixel(image, x - x0, y - y0);
            const std::uint32_t colour = channel(p, v->red_mask) | channel(p, v->green_mask) << 8 |
                                         channel(p, v->blue_mask) << 16;
            colours[static_cast<std::size_t>(y - client.top) * width + (x - client.left)] = colour;
        }
    }
    XDestroyImage(image);
    return true;
}

int installDesktopWindowSystem() {
    // Kept to the very end of the process (never destroyed): a search
    // thread may still play a move while the program exits.
    static X11WindowSystem* backend = nullptr;
    if (backend) return 1;
    backend = X11WindowSystem::open().release();
    if (!backend) {
        std::fprintf(stderr,
                     "zorvak: cannot open the X display for the outside client; moves "
                     "are not played on another window\n");
        return 0;
    }
    if (!backend->canClick()) {
        std::fprintf(stderr,
                     "zorvak: the X server has no XTest extension; moves cannot be "
                     "clicked on the outside client\n");
    }
    setWindowSystem(backend);
    setScreenCapture(backend);
    return 1;
}

}  // namespace client
