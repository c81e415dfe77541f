// The form dialog; see form_dialog.h.
#include "gui/form_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <memory>

namespace {

constexpr int kLabelW = 240;
constexpr int kFieldW = 260;
constexpr int kRowH = 30;

struct FormState {
    int answer = -1;  // 0 cancelled, 1 taken
};

void ok_cb(Fl_Widget*, void* data) { static_cast<FormState*>(data)->answer = 1; }
void cancel_cb(Fl_Widget*, void* data) { static_cast<FormState*>(data)->answer = 0; }

}  // namespace

bool ask_form(const std::string& title, std::vector<FormField>& fields,
              const std::function<std::string(const std::vector<FormField>&)>& check) {
    const int n = static_cast<int>(fields.size());
    const int W = kLabelW + kFieldW + 30;
    const int H = 20 + n * kRowH + 40 + 45;
    Fl_Window dialog(W, H);
    dialog.copy_label(title.c_str());
    FormState state;
    std::vector<Fl_Input*> inputs;
    for (int i = 0; i < n; ++i) {
        const FormField& f = fields[static_cast<std::size_t>(i)];
        const int y = 15 + i * kRowH;
        Fl_Input* in = f.numeric ? new Fl_Float_Input(kLabelW + 15, y, kFieldW, kRowH - 6)
                                 : new Fl_Input(kLabelW + 15, y, kFieldW, kRowH - 6);
        in->copy_label(f.label.c_str());
        in->value(f.value.c_str());
        if (!f.tip.empty()) in->copy_tooltip(f.tip.c_str());
        if (!f.editable) {
            in->readonly(1);
            in->color(FL_BACKGROUND_COLOR);
        }
        inputs.push_back(in);
    }
    Fl_Box why(15, 15 + n * kRowH, W - 30, 36);
    why.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    why.labelcolor(FL_RED);
    Fl_Return_Button ok(W - 210, H - 40, 95, 28, "OK");
    Fl_Button cancel(W - 105, H - 40, 95, 28, "Cancel");
    ok.callback(ok_cb, &state);
    cancel.callback(cancel_cb, &state);
    dialog.end();
    dialog.set_modal();
    dialog.callback(cancel_cb, &state);  // Escape and the close box
    dialog.hotspot(&ok);
    dialog.show();
    for (Fl_Input* in : inputs) {
        if (!in->readonly()) {
            in->take_focus();
            break;
        }
    }
    std::string reason;
    for (;;) {
        while (state.answer < 0 && dialog.shown()) Fl::wait();
        if (state.answer != 1) break;
        std::vector<FormField> entered = fields;
        for (int i = 0; i < n; ++i) entered[static_cast<std::size_t>(i)].value = inputs[i]->value();
        reason = check ? check(entered) : std::string();
        if (reason.empty()) {
            fields = entered;
            break;
        }
        why.copy_label(reason.c_str());
        why.redraw();
        state.answer = -1;
    }
    dialog.hide();
    return state.answer == 1;
}
