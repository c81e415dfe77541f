// Big5 to UTF-8 through iconv; see big5.h.
#include "gui/big5.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// One converter per thread: show_message runs on the search thread too, and
// an iconv descriptor must not be shared between threads.
iconv_t converter() {
    thread_local iconv_t cd = iconv_open("UTF-8", "BIG5");
    return cd;
}

}  // namespace

std::string big5_to_utf8(const char* big5) {
    return big5 ? big5_to_utf8(big5, std::strlen(big5)) : std::string();
}

std::string big5_to_utf8(const char* big5, std::size_t length) {
    std::string out;
    iconv_t cd = converter();
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // no Big5 support: show bytes
        out.assign(big5, length);
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(big5);
    std::size_t inLeft = length;
    char buffer[256];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Invalid or cut-off sequence: mark it and go on after one byte.
            out.push_back('?');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}
