// The clipboard reader: the X selection protocol (ICCCM 2.4, with the INCR
// transfer for large texts) spoken through a window made for one read.
#include "gui/clipboard.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace {

constexpr int kWaitMs = 3000;

// Waits for an event of type on window w; false when none came in time.
// When this program holds the clipboard itself, the toolkit answers the
// request meanwhile.
bool wait_for(Display* d, Window w, int type, XEvent& e) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        if (XCheckTypedWindowEvent(d, w, type, &e)) return true;
        XEvent request;
        while (XCheckTypedEvent(d, SelectionRequest, &request)) fl_handle(request);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
        XFlush(d);
    }
}

std::string kilobytes(std::size_t n) { return std::to_string(n / 1024) + " KB"; }

struct Reader {
    Display* d;
    Window w = 0;
    Atom property;
    std::string& text;
    std::size_t limit;
    std::string& why;

    // Appends the property's value and deletes it; false past the limit.
    // Answers the bytes read through got.
    bool take(Atom& type, std::size_t& got) {
        Atom actual = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // First only the size: a value past the limit is never fetched.
        if (XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &actual, &format,
                               &items, &after, &data) != Success) {
            why = "the clipboard could not be read";
            return false;
        }
        if (data) XFree(data);
        type = actual;
        got = after;
        if (actual == XInternAtom(d, "INCR", False)) {
            // The notes of the property's changes so far are old news.
            XSync(d, False);
            XEvent old;
            while (XCheckTypedWindowEvent(d, w, PropertyNotify, &old)) {
            }
            XDeleteProperty(d, w, property);  // go on: the owner sends pieces
            return true;
        }
        if (actual == None) return true;  // no value (yet)
        if (text.size() + after > limit) {
            XDeleteProperty(d, w, property);
            why = "the clipboard holds more than " + kilobytes(limit) + " of text";
            return false;
        }
        if (after > 0) {
            if (XGetWindowProperty(d, w, property, 0, static_cast<long>((after + 3) / 4), True,
                                   AnyPropertyType, &actual, &format, &items, &after,
                                   &data) != Success) {
                why = "the clipboard could not be read";
                return false;
            }
            if (data) {
                const std::size_t bytes = items * static_cast<std::size_t>(format / 8);
                text.append(reinterpret_cast<const char*>(data), bytes);
                XFree(data);
            }
        } else {
            XDeleteProperty(d, w, property);
        }
        return true;
    }

    bool ask(Atom target) {
        XEvent e;
        const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
        XConvertSelection(d, clipboard, target, property, w, CurrentTime);
        XFlush(d);
        if (!wait_for(d, w, SelectionNotify, e)) {
            why = "the program that holds the clipboard does not answer";
            return false;
        }
        if (e.xselection.property == None) {
            why = "the clipboard holds no text";
            return false;
        }
        Atom type = None;
        std::size_t got = 0;
        if (!take(type, got)) return false;
        if (type != XInternAtom(d, "INCR", False)) return true;
        // Incremental transfer: each new value of the property is a piece,
        // an empty one ends it.
        for (;;) {
            do {
                if (!wait_for(d, w, PropertyNotify, e)) {
                    why = "the clipboard's text stopped coming";
                    return false;
                }
            } while (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue);
            if (!take(type, got)) return false;
            if (type != None && got == 0) return true;
        }
    }
};

}  // namespace

bool read_clipboard_text(std::string& text, std::size_t limit, std::string& why) {
    text.clear();
    fl_open_display();
    Display* d = fl_display;
    if (!d) {
        why = "there is no display";
        return false;
    }
    Reader r{d, 0, XInternAtom(d, "ZORVAK_CLIPBOARD", False), text, limit, why};
    XSetWindowAttributes a;
    a.event_mask = PropertyChangeMask;
    r.w = XCreateWindow(d, RootWindow(d, fl_screen), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                        CopyFromParent, CWEventMask, &a);
    // A text in UTF-8 when the owner has one, else in Latin-1.
    bool ok = r.ask(XInternAtom(d, "UTF8_STRING", False));
    if (!ok && why == "the clipboard holds no text") ok = r.ask(XA_STRING);
    // An owner still sending pieces gets an error for the window that went.
    XDestroyWindow(d, r.w);
    XFlush(d);
    if (!ok) text.clear();
    return ok;
}
