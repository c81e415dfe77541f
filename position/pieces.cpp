// Letter look-ups of the piece kinds.
#include "position/pieces.h"

#include <cctype>
#include <cstring>

namespace {

int indexIn(const char* letters, char letter) {
    if (letter == '\0') return -1;
    const char* at = std::strchr(letters, letter);
    return at ? static_cast<int>(at - letters) : -1;
}

}  // namespace

int kindOfMoveTextLetter(char letter) { return indexIn(kMoveTextLetters, letter); }

int kindOfFenLetter(char letter) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (lower == 'e') return kElephant;
    if (lower == 'h') return kKnight;
    return indexIn(kFenLetters, lower);
}

char fenLetterOf(int code) {
    const char letter = kFenLetters[pieceKind(code)];
    return (code & 1) ? letter
                      : static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}
