// Text conversions for tests, done by iconv itself, so the program's own Big5
// tables and converters are checked against an independent source.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

// Converts text between encodings; a failed conversion is a test failure
// and gives what was converted up to the fault.
inline std::string iconvText(const char* to, const char* from, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
        return {};
    }
    std::string in = text, out(text.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1))
        ADD_FAILURE() << "iconv stopped at byte " << (in.size() - inLeft) << " of " << text;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

inline std::string utf8ToBig5(const std::string& utf8) { return iconvText("BIG5", "UTF-8", utf8); }
inline std::string big5ToUtf8(const std::string& big5) { return iconvText("UTF-8", "BIG5", big5); }
