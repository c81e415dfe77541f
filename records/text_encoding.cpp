// iconv behind the Big5 <-> UTF-8 conversions, and the folding of the many
// spellings of a Chinese move into the one makeMoveText reads.
#include "records/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// A converter per thread and direction: iconv descriptors keep state and
// must not be shared between threads.
iconv_t converter(bool toBig5) {
    thread_local iconv_t big5 = iconv_open("BIG5", "UTF-8");
    thread_local iconv_t utf8 = iconv_open("UTF-8", "BIG5");
    return toBig5 ? big5 : utf8;
}

// Converts text; an input sequence the converter refuses becomes '?' and
// the conversion goes on after it.  skipBad is the length of the sequence
// to step over at a fault.
template <typename SkipBad>
std::string convert(iconv_t cd, const std::string& text, int* lost, SkipBad skipBad) {
    std::string out;
    if (lost) *lost = 0;
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;  // no converter: bytes as they are
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[512];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            if (lost) ++*lost;
            const std::size_t skip = std::min<std::size_t>(inLeft, skipBad(in, inLeft));
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Length of the UTF-8 sequence starting with lead byte c, 0 when c cannot
// start one.
int utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf) return 2;
    if (c >= 0xe0 && c <= 0xef) return 3;
    if (c >= 0xf0 && c <= 0xf4) return 4;
    return 0;
}

// Decodes the next character of a well-formed UTF-8 text at i.
std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int n = utf8Length(lead);
    if (n <= 1 || i + static_cast<std::size_t>(n) > s.size()) {
        ++i;
        return lead;
    }
    std::uint32_t cp = lead & (0x7f >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += static_cast<std::size_t>(n);
    return cp;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// Simplified and variant characters of move notation and the traditional
// character the Big5 tables hold for each.
struct Fold {
    std::uint32_t from, to;
};
constexpr Fold kFolds[] = {
    {0x5e05, 0x5e25},  // 帅 -> 帥
    {0x5c06, 0x5c07},  // 将 -> 將
    {0x9a6c, 0x99ac},  // 马 -> 馬
    {0x508c, 0x508c},  // 傌 stays
    {0x349d, 0x508c},  // 㐷 -> 傌
    {0x8f66, 0x8eca},  // 车 -> 車
    {0x4fe5, 0x8eca},  // 俥 -> 車
    {0x4f21, 0x8eca},  // 伡 -> 車
    {0x8fdb, 0x9032},  // 进 -> 進
    {0x540e, 0x5f8c},  // 后 -> 後
    {0x7832, 0x7832},  // 砲 stays
};

}  // namespace

std::string big5FromUtf8(const std::string& utf8, int* lost) {
    return convert(converter(true), utf8, lost, [](const char* p, std::size_t) {
        const int n = utf8Length(static_cast<unsigned char>(*p));
        return static_cast<std::size_t>(n > 0 ? n : 1);
    });
}

std::string utf8FromBig5(const std::string& big5) {
    return convert(converter(false), big5, nullptr,
                   [](const char*, std::size_t) { return std::size_t{1}; });
}

bool isUtf8Text(const std::string& text) {
    bool wide = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int n = utf8Length(c);
        if (n == 0 || i + static_cast<std::size_t>(n) > text.size()) return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        wide = wide || n > 1;
        i += static_cast<std::size_t>(n);
    }
    return wide;
}

std::string traditionalMoveCharacters(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0xff10 && cp <= 0xff19) cp = '0' + (cp - 0xff10);  // full-width digits
        for (const Fold& f : kFolds)
            if (f.from == cp) cp = f.to;
        appendUtf8(out, cp);
    }
    return out;
}

std::string moveTextToBig5(const std::string& text) {
    const std::string big5 =
        isUtf8Text(text) ? big5FromUtf8(traditionalMoveCharacters(text)) : text;
    if (big5.empty() || static_cast<unsigned char>(big5[0]) < 0x80) return text;
    std::string items;
    std::size_t i = 0;
    int count = 0;
    while (count < 4 && i < big5.size()) {
        const auto c = static_cast<unsigned char>(big5[i]);
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c >= 0x81 && i + 1 < big5.size()) {
            items.append(big5, i, 2);
            i += 2;
            ++count;
        } else if (c >= '0' && c <= '9') {
            items.push_back(' ');
            items.push_back(static_cast<char>(c));
            ++i;
            ++count;
        } else {
            break;
        }
    }
    if (count < 4) return text;
    return items + big5.substr(i);
}
