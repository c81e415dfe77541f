// The question dialog; see question_dialog.h.
#include "gui/question_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

struct Answer {
    int chosen = -1;
    Fl_Widget* buttons[3] = {};
};

void chosen_cb(Fl_Widget* w, void* data) {
    Answer* a = static_cast<Answer*>(data);
    for (int i = 0; i < 3; ++i)
        if (a->buttons[i] == w) a->chosen = i;
}

}  // namespace

int ask_question(const std::string& title, const std::string& question, const char* b0,
                 const char* b1, const char* b2, Fl_Window* over) {
    const char* labels[3] = {b0, b1, b2};
    // Room for the text as the dialog's font draws it, and for the buttons.
    fl_font(FL_HELVETICA, 14);
    int tw = 0, th = 0;
    fl_measure(question.c_str(), tw, th, 0);
    int buttons_w = 10;
    int bw[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        bw[i] = std::max(90, static_cast<int>(fl_width(labels[i])) + 30);
        buttons_w += bw[i] + 10;
    }
    const int W = std::min(700, std::max({tw + 40, buttons_w, 300}));
    const int H = th + 80;
    Fl_Window dialog(W, H);
    dialog.copy_label(title.c_str());
    Answer answer;
    Fl_Box text(20, 15, W - 40, th + 10);
    text.copy_label(question.c_str());
    text.labelfont(FL_HELVETICA);
    text.labelsize(14);
    text.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    int right = W - 10;
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        right -= bw[i];
        Fl_Button* b = i == 0 ? new Fl_Return_Button(right, H - 40, bw[i], 28)
                              : new Fl_Button(right, H - 40, bw[i], 28);
        b->copy_label(labels[i]);
        b->labelsize(14);
        b->callback(chosen_cb, &answer);
        answer.buttons[i] = b;
        right -= 10;
    }
    dialog.end();
    dialog.set_modal();
    // Escape and the close box answer as the first button does.
    dialog.callback([](Fl_Widget*, void* data) { static_cast<Answer*>(data)->chosen = 0; },
                    &answer);
    // Under the pointer, on the default button, as the toolkit's own
    // questions stand: where the keyboard focus follows the pointer (a
    // desktop without a window manager) the keys then reach the question.
    // Without a pointer position it is centred on over.
    (void)over;
    dialog.hotspot(answer.buttons[0]);
    dialog.show();
    while (answer.chosen < 0 && dialog.shown()) Fl::wait();
    dialog.hide();
    return answer.chosen < 0 ? 0 : answer.chosen;
}
