// show_message and clear_messages; see message.h.
#include "gui/message.h"

#include <FL/Fl.H>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/big5.h"
#include "gui/xq_control.h"

int show_message(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string shown = big5_to_utf8(text);
    Fl::lock();
    if (main_window) {
        Fl_Multiline_Output& pane = main_window->message_pane;
        pane.replace(pane.position(), pane.mark(), shown.c_str(), static_cast<int>(shown.size()));
        pane.redraw();
    }
    Fl::unlock();
    return 1;
}

void clear_messages() {
    Fl::lock();
    if (main_window) {
        main_window->message_pane.value("");
        main_window->message_pane.redraw();
    }
    Fl::unlock();
}
