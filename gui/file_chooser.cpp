// The File menu's chooser; see file_chooser.h.
#include "gui/file_chooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "gui/game_view.h"

namespace {

template <class W>
W* find_child(Fl_Group* g) {
    for (int i = 0; i < g->children(); ++i) {
        Fl_Widget* c = g->child(i);
        if (W* w = dynamic_cast<W*>(c)) return w;
        if (Fl_Group* sub = c->as_group())
            if (W* w = find_child<W>(sub)) return w;
    }
    return nullptr;
}

// The toolkit's own chooser completes a name being typed with the rest of
// the first file that begins with it, selected; Enter or OK would then take
// that other file.  The completion is dropped first, so the name is taken
// as typed.
int keep_typed_name(int event, Fl_Window* window) {
    const bool enter = event == FL_KEYBOARD &&
                       (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
    if ((enter || event == FL_PUSH) && window) {
        Fl_File_Input* name = find_child<Fl_File_Input>(window);
        Fl_Return_Button* ok = find_child<Fl_Return_Button>(window);
        const bool accept = enter || (ok && Fl::event_inside(ok));
        if (name && accept && name->mark() != name->position() &&
            std::max(name->mark(), name->position()) == name->size())
            name->cut();
    }
    return Fl::handle_(event, window);
}

// X properties read on a connection of the focus thread's own.
struct Props {
    Display* d;
    Atom pid = XInternAtom(d, "_NET_WM_PID", False);
    Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom wm_check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);

    // The property's bytes, "" when the window has none.
    std::string get(Window w, Atom property, Atom type) const {
        Atom got;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &got, &format, &count, &after,
                               &data) == Success &&
            data) {
            value.assign(reinterpret_cast<char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
            XFree(data);
        }
        return value;
    }

    // A window of this process on the screen, titled title, under w.
    Window find(Window w, const std::string& title) const {
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            const std::string p = get(kids[i], pid, XA_CARDINAL);
            if (p.size() >= sizeof(long) &&
                *reinterpret_cast<const long*>(p.data()) == static_cast<long>(getpid()) &&
                get(kids[i], name, utf8) == title) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
                    found = kids[i];
            }
            if (!found) found = find(kids[i], title);
        }
        if (kids) XFree(kids);
        return found;
    }
};

// The chooser runs its own event loop, in which the window's timers do not
// run; a thread of its own, with its own connection to the display, looks
// for the dialog and gives it the keyboard: through the window manager when
// there is one (a dialog opened without a user's click may otherwise be
// left unfocused), directly when there is none.
class GiveKeyboard {
public:
    explicit GiveKeyboard(std::string title)
        : title_(std::move(title)), thread_([this] { run(); }) {}
    ~GiveKeyboard() {
        done_ = true;
        thread_.join();
    }

private:
    std::string title_;
    std::atomic<bool> done_{false};
    std::thread thread_;

    void run() {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        const Props p{d};
        const Window root = DefaultRootWindow(d);
        Window dialog = 0;
        // A bound on the look-out, not a measure of how fast it comes.
        for (int i = 0; i < 200 && !dialog && !done_; ++i) {
            // The walk holds the server: a window that went between listing
            // it and reading its properties would be an X error, and the
            // error handler is the process's, which the toolkit's dialog
            // makes fatal.
            XGrabServer(d);
            dialog = p.find(root, title_);
            XUngrabServer(d);
            XFlush(d);
            if (!dialog) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (dialog && !done_) {
            if (!p.get(root, p.wm_check, XA_WINDOW).empty()) {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = dialog;
                e.xclient.message_type = p.active;
                e.xclient.format = 32;
                e.xclient.data.l[0] = 2;  // as a pager asks: the user wants it
                e.xclient.data.l[1] = CurrentTime;
                XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            } else {
                XSetInputFocus(d, dialog, RevertToPointerRoot, CurrentTime);
            }
            XSync(d, False);
        }
        XCloseDisplay(d);
    }
};

}  // namespace

bool choose_file(const std::string& title, ChooserPurpose purpose, const char* filters,
                 ChosenFile& chosen) {
    Fl_Native_File_Chooser chooser;
    chooser.title(title.c_str());
    chooser.type(purpose == ChooserPurpose::kSave ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                                  : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.filter(filters);
    char here[4096];
    if (getcwd(here, sizeof here)) chooser.directory(here);
    int answer;
    {
        const Fl_Event_Dispatch before = Fl::event_dispatch();
        Fl::event_dispatch(keep_typed_name);
        GiveKeyboard keyboard(title);
        answer = chooser.show();
        Fl::event_dispatch(before);
    }
    if (answer == -1) std::fprintf(stderr, "zorvak: the file chooser failed: %s\n", chooser.errmsg());
    if (answer != 0 || !chooser.filename() || !*chooser.filename()) return false;
    chosen.path = chooser.filename();
    chosen.filter = chooser.filter_value();
    return true;
}

std::string save_name_for(const ChosenFile& chosen) {
    const std::string& path = chosen.path;
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    if (chosen.filter == kFilterPgn && name < path.size() &&
        path.find('.', name) == std::string::npos)
        return path + ".pgn";
    return with_record_extension(path);
}
