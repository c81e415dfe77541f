// The X11 backend against a real X server: a window of the test's own,
// titled as the outside client, is listed, captured, and receives the clicks
// of a move.  Needs a display of its own (outside_client_xvfb.sh starts one
// and sets ZORVAK_X11_TEST); elsewhere the test is skipped, so it never
// moves the pointer on somebody's desktop.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/capture.h"
#include "client/outside_window.h"
#include "client/send_move.h"
#include "client/x11_window_system.h"
#include "gui/gui_texts.h"

namespace {

struct Click {
    int type, x, y;  // ButtonPress or ButtonRelease, window coordinates
    bool operator==(const Click& o) const { return type == o.type && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Click& c) {
    return os << (c.type == ButtonPress ? "press" : "release") << "(" << c.x << "," << c.y << ")";
}

// A window on a connection of its own, painted in two colours, that keeps
// the button events it receives.
class TestWindow {
public:
    static constexpr int kLeft = 40, kTop = 30, kWidth = 440, kHeight = 500;

    // With a frame, the window sits at (frameLeft, frameTop) inside a
    // parent window the way a window manager reparents it, and carries
    // WM_STATE as a managed window does.
    TestWindow(const char* title, int x, int y, int w, int h, const char* utf8Title = nullptr,
               int frameLeft = -1, int frameTop = 0, bool overrideFrame = false) {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return;
        const int screen = DefaultScreen(dpy_);
        Window parent = RootWindow(dpy_, screen);
        if (frameLeft >= 0) {
            parent =
                XCreateSimpleWindow(dpy_, parent, x, y, w + 2 * frameLeft, h + frameTop + frameLeft,
                                    0, BlackPixel(dpy_, screen), BlackPixel(dpy_, screen));
            if (overrideFrame) {
                XSetWindowAttributes attributes;
                attributes.override_redirect = True;
                XChangeWindowAttributes(dpy_, parent, CWOverrideRedirect, &attributes);
            }
            XMapWindow(dpy_, parent);
            x = frameLeft, y = frameTop;
        }
        win_ = XCreateSimpleWindow(dpy_, parent, x, y, w, h, 0, BlackPixel(dpy_, screen),
                                   WhitePixel(dpy_, screen));
        if (frameLeft >= 0) {
            const Atom state = XInternAtom(dpy_, "WM_STATE", False);
            const long normal[2] = {NormalState, None};
            XChangeProperty(dpy_, win_, state, state, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(normal), 2);
        }
        XStoreName(dpy_, win_, title);
        if (utf8Title) {
            XChangeProperty(dpy_, win_, XInternAtom(dpy_, "_NET_WM_NAME", False),
                            XInternAtom(dpy_, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8Title),
                            static_cast<int>(std::string(utf8Title).size()));
        }
        XSelectInput(dpy_, win_, ExposureMask | ButtonPressMask | ButtonReleaseMask);
        XMapWindow(dpy_, win_);
        XEvent e;
        do XNextEvent(dpy_, &e);
        while (e.type != Expose);
        paint(w, h);
    }
    ~TestWindow() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }

    // The button events that arrived, waiting up to ten seconds for `count`.
    std::vector<Click> clicks(size_t count) {
        std::vector<Click> got;
        while (got.size() < count) {
            if (!XPending(dpy_)) {
                pollfd p = {ConnectionNumber(dpy_), POLLIN, 0};
                if (poll(&p, 1, 10000) <= 0) break;
            }
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == ButtonPress || e.type == ButtonRelease) {
                got.push_back({e.type, e.xbutton.x, e.xbutton.y});
            }
        }
        return got;
    }

private:
    unsigned long colour(unsigned r, unsigned g, unsigned b) {
        XColor c;
        c.red = static_cast<unsigned short>(r * 257);
        c.green = static_cast<unsigned short>(g * 257);
        c.blue = static_cast<unsigned short>(b * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        XAllocColor(dpy_, DefaultColormap(dpy_, DefaultScreen(dpy_)), &c);
        return c.pixel;
    }
    void paint(int w, int h) {
        GC gc = XCreateGC(dpy_, win_, 0, nullptr);
        XSetForeground(dpy_, gc, colour(0xc0, 0x30, 0x20));
        XFillRectangle(dpy_, win_, gc, 0, 0, w / 2, h);
        XSetForeground(dpy_, gc, colour(0x10, 0x80, 0xf0));
        XFillRectangle(dpy_, win_, gc, w / 2, 0, w - w / 2, h);
        XFreeGC(dpy_, gc);
        XSync(dpy_, False);
    }

    Display* dpy_ = nullptr;
    Window win_ = 0;
};

std::string quiet(int (*run)(std::FILE*)) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    run(out);
    std::fclose(out);
    std::string text = buf;
    std::free(buf);
    return text;
}

TEST(X11Backend, ListsCapturesAndClicksAMove) {
    if (!std::getenv("ZORVAK_X11_TEST"))
        GTEST_SKIP() << "needs the display of outside_client_xvfb.sh";
    // "紅勝" in UTF-8: the list must hold it in Big5.
    TestWindow other("other", 600, 400, 60, 40, "\xe7\xb4\x85\xe5\x8b\x9d");
    TestWindow target("Kestrany", TestWindow::kLeft, TestWindow::kTop, TestWindow::kWidth,
                      TestWindow::kHeight);
    ASSERT_TRUE(target.ok() && other.ok());
    auto backend = client::X11WindowSystem::open();
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->canClick()) << "the server has no XTest";
    client::setWindowSystem(backend.get());
    client::setScreenCapture(backend.get());

    static std::vector<std::string> titles;
    static int captured;
    quiet([](std::FILE* out) { return captured = client::scanWindows(titles, 0, out); });
    EXPECT_EQ(captured, 1);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Kestrany"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), gui_big5::kRedWon), titles.end());
    const client::ClientCapture& c = client::clientCapture();
    ASSERT_EQ(c.width, TestWindow::kWidth);
    ASSERT_EQ(c.height, TestWindow::kHeight);
    EXPECT_EQ(c.offsetX, 0);
    EXPECT_EQ(c.offsetY, 0);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &c.pixels[(static_cast<size_t>(y) * c.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0xc0, 0x30, 0x20}));
    EXPECT_EQ(pixel(TestWindow::kWidth - 1, TestWindow::kHeight - 1),
              (std::vector<int>{0x10, 0x80, 0xf0}));

    // Corners as the user would pick them; square 1 and square 20 then lie
    // at (70, 490) and (120, 390) of the window, or at (370, 40) and
    // (320, 140) with the board turned.
    client::ClientSettings& s = client::clientSettings();
    s.corner1X = 20, s.corner1Y = 40, s.corner2X = 420, s.corner2Y = 490;
    const int P = ButtonPress, R = ButtonRelease;
    const struct {
        int drag, flip;
        std::vector<Click> clicks;
    } cases[] = {
        {1, 1, {{P, 70, 490}, {R, 120, 390}}},
        {0, 1, {{P, 70, 490}, {R, 70, 490}, {P, 120, 390}, {R, 120, 390}}},
        {1, 0, {{P, 370, 40}, {R, 320, 140}}},
        {0, 0, {{P, 370, 40}, {R, 370, 40}, {P, 320, 140}, {R, 320, 140}}},
    };
    static int flip;
    for (const auto& k : cases) {
        s.dragMode = k.drag;
        flip = k.flip;
        const std::string trace =
            quiet([](std::FILE* out) {
                client::sendMove(1, 20, flip, out);
                return 0;
            });
        EXPECT_NE(trace.find("b1 40 30\n"), std::string::npos) << trace;
        EXPECT_EQ(target.clicks(k.clicks.size()), k.clicks)
            << "drag " << k.drag << " flip " << k.flip;
    }
    client::setWindowSystem(nullptr);
    client::setScreenCapture(nullptr);
    client::clientSettings() = {};
    client::clientCapture() = {};
    client::useWindow(0);  // its window is gone with the test
}

TEST(X11Backend, AFramedWindowIsFoundInsideItsFrameAndClickedThere) {
    if (!std::getenv("ZORVAK_X11_TEST"))
        GTEST_SKIP() << "needs the display of outside_client_xvfb.sh";
    // Frame at (100, 60), 450 x 525; the window inside at (5, 20) of it.
    TestWindow target("Framed", 100, 60, 440, 500, nullptr, 5, 20);
    ASSERT_TRUE(target.ok());
    auto backend = client::X11WindowSystem::open();
    ASSERT_TRUE(backend);
    client::setWindowSystem(backend.get());
    client::setScreenCapture(backend.get());
    client::ClientSettings& s = client::clientSettings();
    s.targetTitle = "Framed";

    static std::string trace;
    static int captured;
    trace = quiet([](std::FILE* out) {
        std::vector<std::string> titles;
        return captured = client::scanWindows(titles, 0, out);
    });
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(trace, "450 525\n");
    const client::ClientCapture& c = client::clientCapture();
    EXPECT_EQ(c.width, 440);
    EXPECT_EQ(c.offsetX, 5);
    EXPECT_EQ(c.offsetY, 20);
    ASSERT_FALSE(c.pixels.empty());
    EXPECT_EQ(c.pixels[0], 0xc0) << "the frame was captured, not the window";

    // The corners are frame coordinates: square 1 and square 20 lie at
    // (75, 510) and (125, 410) of the frame, (70, 490) and (120, 390) of
    // the window.
    s.corner1X = 25, s.corner1Y = 60, s.corner2X = 425, s.corner2Y = 510;
    s.dragMode = 1;
    trace = quiet([](std::FILE* out) {
        client::sendMove(1, 20, 1, out);
        return 0;
    });
    EXPECT_NE(trace.find("75 510 125 410\nb1 100 60\n"), std::string::npos) << trace;
    const int P = ButtonPress, R = ButtonRelease;
    EXPECT_EQ(target.clicks(2), (std::vector<Click>{{P, 70, 490}, {R, 120, 390}}));
    client::setWindowSystem(nullptr);
    client::setScreenCapture(nullptr);
    client::clientSettings() = {};
    client::clientCapture() = {};
    client::useWindow(0);  // its window is gone with the test
}

// A window manager that makes its frames override-redirect (icewm) still
// frames programs' windows: they are listed; a bare override-redirect
// window (a menu, a tooltip) is not.
TEST(X11Backend, WindowsInOverrideRedirectFramesAreListed) {
    if (!std::getenv("ZORVAK_X11_TEST"))
        GTEST_SKIP() << "needs the display of outside_client_xvfb.sh";
    TestWindow framed("In a bare frame", 100, 60, 200, 200, nullptr, 4, 18, true);
    ASSERT_TRUE(framed.ok());
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_TRUE(dpy);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    const Window menu = XCreateWindow(dpy, DefaultRootWindow(dpy), 400, 60, 50, 50, 0,
                                      CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect, &attributes);
    XStoreName(dpy, menu, "A menu");
    XMapWindow(dpy, menu);
    XSync(dpy, False);
    auto backend = client::X11WindowSystem::open();
    ASSERT_TRUE(backend);
    std::vector<std::string> titles;
    for (client::WindowId w : backend->topLevelWindows())
        if (backend->isVisible(w)) titles.push_back(backend->title(w));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "In a bare frame"), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "A menu"), titles.end());
    XCloseDisplay(dpy);
}

TEST(AbsoluteUnits, EveryPixelComesBackFromItsUnits) {
    for (int size : {1, 640, 768, 1000, 1366, 1920, 3840, 7680}) {
        for (int p = 0; p < size; ++p) {
            const int units = static_cast<int>(static_cast<long long>(p) * 65536 / size);
            ASSERT_EQ(client::absoluteToPixel(units, size), p) << "screen " << size;
        }
    }
    EXPECT_EQ(client::absoluteToPixel(65535, 1000), 999);
    EXPECT_EQ(client::absoluteToPixel(70000, 1000), 999) << "beyond the screen";
    EXPECT_EQ(client::absoluteToPixel(-5, 1000), 0);
}

}  // namespace
