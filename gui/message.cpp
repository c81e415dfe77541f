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

namespace {

// The longest start of text within limit bytes that ends on a character:
// a Big5 character is a lead byte of 0x81 or more and the byte after it.
std::size_t whole_characters(const std::string& text, std::size_t limit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i;
}

}  // namespace

std::vector<std::string> message_pieces(const std::string& text, std::size_t limit) {
    std::vector<std::string> pieces;
    std::string rest = text;
    // Each piece leaves room for its line end.
    while (limit > 2 && rest.size() > limit) {
        const std::size_t end = rest.rfind('\n', limit - 1);
        if (end != std::string::npos) {
            pieces.push_back(rest.substr(0, end + 1));
            rest.erase(0, end + 1);
            continue;
        }
        // A blank inside a Big5 character is its second byte, never a break.
        const std::size_t whole = whole_characters(rest, limit - 1);
        std::size_t blank = rest.rfind(' ', whole);
        while (blank != std::string::npos && blank > 0 && whole_characters(rest, blank) != blank)
            blank = rest.rfind(' ', blank - 1);
        if (blank != std::string::npos && blank > 0 && blank <= whole) {
            pieces.push_back(rest.substr(0, blank) + "\n");
            rest.erase(0, blank + 1);
        } else {
            pieces.push_back(rest.substr(0, whole) + "\n");
            rest.erase(0, whole);
        }
    }
    if (!rest.empty() || pieces.empty()) pieces.push_back(rest);
    return pieces;
}

void clear_messages() {
    Fl::lock();
    if (main_window) {
        main_window->message_pane.value("");
    }
    Fl::unlock();
}
