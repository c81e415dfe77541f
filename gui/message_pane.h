// MessagePane: the main window's message pane, a read-only text view with a
// scrollbar that follows the mouse wheel.  It keeps the whole text (UTF-8)
// and shows the newest line once text is added.  Owned by XQControl;
// show_message (message.h) writes into it from any thread under the lock.
// A group around the toolkit's text view, whose header brings the window
// system's macros along; so it stays out of every file that includes this.
#pragma once

#include <FL/Fl_Group.H>

#include <string>

class Fl_Text_Buffer;
class Fl_Text_Display;

class MessagePane : public Fl_Group {
public:
    // over_selection: added text takes the place of a selection (the
    // message pane); otherwise it always goes at the end, and a selection
    // being copied stays (the engine panel, where lines come fast).
    MessagePane(int x, int y, int w, int h, bool over_selection = true);
    ~MessagePane() override;
    MessagePane(const MessagePane&) = delete;
    MessagePane& operator=(const MessagePane&) = delete;

    // The whole text, valid until the pane changes.
    const char* value() const { return text_.c_str(); }
    // Replaces the whole text.
    void value(const char* utf8);
    // Adds text: in place of a selection made with the mouse or Ctrl+A, else
    // at the end; then the end of the text is shown, unless the pane was
    // scrolled away from it.
    void add(const std::string& utf8);
    void tooltip(const char* text);
    // The first line shown (1 the first of the text), for a test of the
    // scrolling.
    int top_line() const;

private:
    Fl_Text_Buffer* buffer_;
    Fl_Text_Display* view_;
    std::string text_;
    bool over_selection_;
    void show_end();
};
