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
    Fl::lock();
    if (main_window) {
        main_window->message_pane.add(big5_to_utf8(text));
        // The last line said, without its line end.
        std::string last(text);
        while (!last.empty() && last.back() == '\n') last.pop_back();
        const std::size_t cut = last.rfind('\n');
        if (cut != std::string::npos) last.erase(0, cut + 1);
        if (!last.empty()) main_window->status_line.set_message(last);
    }
    Fl::unlock();
    return 1;
}

void clear_messages() {
    Fl::lock();
    if (main_window) {
        main_window->message_pane.value("");
    }
    Fl::unlock();
}
