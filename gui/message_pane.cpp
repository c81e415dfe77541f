// The message pane; see message_pane.h.
#include "gui/message_pane.h"

#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>

MessagePane::MessagePane(int x, int y, int w, int h, bool over_selection)
    : Fl_Group(x, y, w, h),
      buffer_(new Fl_Text_Buffer),
      view_(new Fl_Text_Display(x, y, w, h)),
      over_selection_(over_selection) {
    end();
    resizable(view_);
    view_->buffer(buffer_);
    // Long lines (the engine's, a refusal with its reason) wrap at the
    // pane's edge instead of needing a horizontal scrollbar.
    view_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    view_->textfont(FL_HELVETICA);
    view_->textsize(13);
    view_->scrollbar_width(14);
}

MessagePane::~MessagePane() {
    view_->buffer(nullptr);
    delete buffer_;
}

void MessagePane::value(const char* utf8) {
    text_ = utf8 ? utf8 : "";
    buffer_->text(text_.c_str());
    show_end();
}

void MessagePane::add(const std::string& utf8) {
    // Someone who scrolled back to read is left reading; the pane follows
    // the new lines only while its end is in view.
    int ex = 0, ey = 0;
    const bool follow = buffer_->length() == 0 || view_->position_to_xy(buffer_->length(), &ex, &ey);
    int start = 0, end = 0;
    if (over_selection_ && buffer_->selection_position(&start, &end) && end > start) {
        buffer_->replace(start, end, utf8.c_str());
        buffer_->unselect();
        char* all = buffer_->text();
        text_ = all;
        std::free(all);
    } else {
        buffer_->append(utf8.c_str());
        text_ += utf8;
    }
    if (follow) show_end();
    view_->redraw();
}

void MessagePane::tooltip(const char* text) { view_->tooltip(text); }

int MessagePane::top_line() const {
    // The vertical scrollbar's value is the view's first line shown.
    for (int i = 0; i < view_->children(); ++i) {
        const Fl_Scrollbar* bar = dynamic_cast<const Fl_Scrollbar*>(view_->child(i));
        if (bar && bar->type() == FL_VERTICAL) return static_cast<int>(bar->value());
    }
    return 1;
}

void MessagePane::show_end() {
    view_->insert_position(buffer_->length());
    view_->show_insert_position();
    view_->redraw();
}
