// Big5 to UTF-8 for the display; see big5.h.  The conversion itself is the
// records layer's, which the files and the outside client use too.
#include "gui/big5.h"

#include <cstring>

#include "records/text_encoding.h"

std::string big5_to_utf8(const char* big5) {
    return big5 ? big5_to_utf8(big5, std::strlen(big5)) : std::string();
}

std::string big5_to_utf8(const char* big5, std::size_t length) {
    return utf8FromBig5(std::string(big5, length));
}
