// The window's dialog boxes; see question_dialog.h.
#include "gui/question_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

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

constexpr int kFontSize = 14;
constexpr int kIcon = 44;        // the icon's square
constexpr int kTextLeft = 70;    // the text starts right of the icon
constexpr int kButtonH = 28;
constexpr int kMostWidth = 620;  // within a 640-pixel screen

// Centred on over (kept on its screen), else on the screen.
void centre(Fl_Window& dialog, Fl_Window* over) {
    int sx, sy, sw, sh;
    if (over && over->shown()) {
        Fl::screen_work_area(sx, sy, sw, sh, over->x() + over->w() / 2, over->y() + over->h() / 2);
    } else {
        Fl::screen_work_area(sx, sy, sw, sh);
    }
    int x = over && over->shown() ? over->x() + (over->w() - dialog.w()) / 2 : sx + (sw - dialog.w()) / 2;
    int y = over && over->shown() ? over->y() + (over->h() - dialog.h()) / 2 : sy + (sh - dialog.h()) / 2;
    x = std::clamp(x, sx, std::max(sx, sx + sw - dialog.w()));
    y = std::clamp(y, sy, std::max(sy, sy + sh - dialog.h()));
    dialog.position(x, y);
}

// Shows the box and runs it until a button or the close box answers.  The
// box takes the keyboard itself: without a window manager nobody else gives
// it, and the keys would go to the window under the pointer.
int run(Fl_Window& dialog, Answer& answer) {
    dialog.end();
    dialog.set_modal();
    // Escape and the close box answer as the first button does.
    dialog.callback([](Fl_Widget*, void* data) { static_cast<Answer*>(data)->chosen = 0; },
                    &answer);
    dialog.show();
    dialog.wait_for_expose();
    XSetInputFocus(fl_display, fl_xid(&dialog), RevertToPointerRoot, CurrentTime);
    while (answer.chosen < 0 && dialog.shown()) Fl::wait();
    dialog.hide();
    return answer.chosen < 0 ? 0 : answer.chosen;
}

// A box of the text's size with its icon, the text and room for buttons
// of the given widths below it.
struct Layout {
    int W, H, text_h;
};
Layout measure(const std::string& text, int buttons_w) {
    fl_font(FL_HELVETICA, kFontSize);
    // Wrapped as the text box wraps it, within the widest box there is.
    int tw = kMostWidth - kTextLeft - 20, th = 0;
    fl_measure(text.c_str(), tw, th, 0);
    const int W = std::min(kMostWidth, std::max({kTextLeft + tw + 20, buttons_w, 300}));
    th = std::max(th, kIcon - 10);
    return {W, th + 30 + kButtonH + 20, th};
}

Fl_Box* add_icon(char symbol) {
    static const char* const kSymbols[] = {"?", "!", "i"};
    const char* label = symbol == '?' ? kSymbols[0] : symbol == '!' ? kSymbols[1] : kSymbols[2];
    Fl_Box* icon = new Fl_Box(15, 15, kIcon, kIcon, label);
    icon->box(FL_THIN_UP_BOX);
    icon->labelfont(FL_TIMES_BOLD);
    icon->labelsize(32);
    icon->color(FL_WHITE);
    icon->labelcolor(FL_BLUE);
    return icon;
}

void add_text(const std::string& text, const Layout& l) {
    Fl_Box* box = new Fl_Box(kTextLeft, 15, l.W - kTextLeft - 15, l.text_h + 10);
    box->copy_label(text.c_str());
    box->labelfont(FL_HELVETICA);
    box->labelsize(kFontSize);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
}

// A button's width: its label and, for the default one, the return arrow
// drawn at its right, which must not run into the label.
int button_width(const char* label, bool is_default) {
    fl_font(FL_HELVETICA, kFontSize);
    return std::max(90, static_cast<int>(fl_width(label)) + 30 + (is_default ? kButtonH : 0));
}

}  // namespace

int ask_question(const std::string& title, const std::string& question, const char* b0,
                 const char* b1, const char* b2, Fl_Window* over) {
    const char* labels[3] = {b0, b1, b2};
    int buttons_w = 10;
    int bw[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        bw[i] = button_width(labels[i], i == 0);
        buttons_w += bw[i] + 10;
    }
    const Layout l = measure(question, buttons_w);
    Fl_Window dialog(l.W, l.H);
    dialog.copy_label(title.c_str());
    Answer answer;
    add_icon('?');
    add_text(question, l);
    int right = l.W - 10;
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        right -= bw[i];
        Fl_Button* b = i == 0 ? new Fl_Return_Button(right, l.H - kButtonH - 12, bw[i], kButtonH)
                              : new Fl_Button(right, l.H - kButtonH - 12, bw[i], kButtonH);
        b->copy_label(labels[i]);
        b->labelsize(kFontSize);
        b->callback(chosen_cb, &answer);
        answer.buttons[i] = b;
        right -= 10;
    }
    centre(dialog, over);
    return run(dialog, answer);
}

void tell_user(NoteKind kind, const std::string& title, const std::string& text, Fl_Window* over) {
    const int bw = button_width("OK", true);
    const Layout l = measure(text, bw + 20);
    Fl_Window dialog(l.W, l.H);
    dialog.copy_label(title.c_str());
    Answer answer;
    add_icon(kind == NoteKind::kAlert ? '!' : 'i');
    add_text(text, l);
    Fl_Button* ok = new Fl_Return_Button(l.W - 10 - bw, l.H - kButtonH - 12, bw, kButtonH, "OK");
    ok->labelsize(kFontSize);
    ok->callback(chosen_cb, &answer);
    answer.buttons[0] = ok;
    centre(dialog, over);
    run(dialog, answer);
}
