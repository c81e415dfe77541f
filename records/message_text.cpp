// Cutting quoted input for messages; see message_text.h.
#include "records/message_text.h"

std::string cutForMessage(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    // Back to the first byte of a character (continuation bytes are
    // 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "\xe2\x80\xa6";
}
