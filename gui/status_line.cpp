// The status line; see status_line.h.
#include "gui/status_line.h"

#include <FL/Fl.H>

#include "gui/big5.h"

StatusLine::StatusLine(int x, int y, int w, int h) : Fl_Output(x, y, w, h) {
    box(FL_THIN_DOWN_BOX);
    textfont(FL_HELVETICA);
    textsize(13);
}

int StatusLine::handle(int event) {
    if (event == FL_KEYBOARD && !(Fl::event_state() & (FL_CTRL | FL_COMMAND))) return 0;
    return Fl_Output::handle(event);
}

void StatusLine::set_side(const std::string& big5) {
    if (big5 == side_) return;
    side_ = big5;
    compose();
}

void StatusLine::set_engine(const std::string& big5) {
    if (big5 == engine_) return;
    engine_ = big5;
    compose();
}

void StatusLine::set_message(const std::string& big5) {
    if (big5 == message_) return;
    message_ = big5;
    compose();
}

void StatusLine::compose() {
    std::string line;
    for (const std::string* part : {&side_, &engine_, &message_}) {
        if (part->empty()) continue;
        if (!line.empty()) line += "  |  ";
        line += *part;
    }
    shown_ = big5_to_utf8(line.c_str());
    value(shown_.c_str());
    redraw();
}
