// Game records: the text writer and reader and the two binary move-list
// readers.  Line-level problems of a record are reported on standard error
// and reading goes on; a record's bytes are never trusted as indexes.
#include "records/game_record.h"

#include <cctype>
#include <cstring>

#include "position/coordinates.h"
#include "records/big5_texts.h"
#include "records/safe_file.h"

namespace {

struct Keyword {
    const char* word;
    const char* label;
};

constexpr Keyword kKeywords[GameRecordFile::kHeaderCount] = {
    {"GAME", big5::kLabelGame},   {"RESULT", "Result"},         {"START", big5::kLabelStart},
    {"TIME", big5::kLabelTime},   {"DATE", big5::kLabelDate},   {"RED", big5::kLabelRed},
    {"BLACK", big5::kLabelBlack}, {"PLACE", big5::kLabelPlace}, {"INIT", big5::kLabelInit},
};

constexpr const char* kOutcomeText[4] = {"Result 1-0", "Result 0-1", "Result 0.5-0.5",
                                         "Result 0-0"};
constexpr const char* kReasonText[4] = {"(Forfeit on time)\n", "(Resign)\n", "(Checkmate)\n", "\n"};
constexpr char kCollectionFile[] = "collect.1";

bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Like strtok_r: skips delimiters, cuts the token off and moves the cursor
// past the one delimiter that ended it.
char* nextToken(char*& cursor, const char* delimiters) {
    cursor += std::strspn(cursor, delimiters);
    if (*cursor == '\0') return nullptr;
    char* token = cursor;
    cursor += std::strcspn(cursor, delimiters);
    if (*cursor) *cursor++ = '\0';
    return token;
}

// The number of a move token: its leading digits, 0 when there are none.
long leadingNumber(const char* token) {
    long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*token)) && n < 100000000; ++token)
        n = n * 10 + (*token - '0');
    return n;
}

void cutAtNewline(char* text) {
    if (char* end = std::strchr(text, '\n')) *end = '\0';
}

void writeComment(std::FILE* f, const char* text) {
    if (!*text) return;
    std::fputs("# ", f);
    char last = ' ';
    for (; *text; ++text) {
        if (*text == '\r') continue;
        if (last == '\n') std::fputs("# ", f);
        std::fputc(*text, f);
        last = *text;
    }
    if (last != '\n') std::fputc('\n', f);
}

int getShort(const unsigned char* p) { return p[0] | p[1] << 8; }

std::int32_t getInt(const unsigned char* p) {
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

bool readAt(std::FILE* f, long offset, void* data, std::size_t size) {
    return offset >= 0 && std::fseek(f, offset, SEEK_SET) == 0 &&
           std::fread(data, 1, size, f) == size;
}

}  // namespace

GameRecordFile::GameRecordFile(const char* newPath) : path(newPath ? newPath : "") {}

GameRecordFile::~GameRecordFile() { closeFile(); }

void GameRecordFile::closeFile() {
    if (file) std::fclose(file);
    file = nullptr;
}

void GameRecordFile::setPath(const char* newPath) {
    closeFile();
    path = newPath ? newPath : "";
    collection = false;
}

void GameRecordFile::selectCollectionEntry(int k) {
    closeFile();
    path = kCollectionFile;
    collection = true;
    collectionIndex = k;
}

// ---------------------------------------------------------------- comments

void GameRecordFile::appendComment(const char* text, int slot) {
    if (!text || !*text || slot < 0) return;
    if (slot >= kMaxComments) slot = kMaxComments - 1;
    for (; commentCount <= slot; ++commentCount) comments[commentCount].clear();
    comments[slot] += text;
}

void GameRecordFile::setComment(const char* text, int slot) {
    if (slot < 0) return;
    if (slot >= kMaxComments) slot = kMaxComments - 1;
    for (; commentCount <= slot; ++commentCount) comments[commentCount].clear();
    if (text && *text) comments[slot] = text;
}

void GameRecordFile::truncateComments(int slot) {
    if (slot < 0) slot = 0;
    if (slot > kMaxComments) slot = kMaxComments;
    for (int i = slot; i < kMaxComments && (i < commentCount || i == slot); ++i)
        comments[i].clear();
    commentCount = slot;
}

const char* GameRecordFile::comment(int slot) const {
    return slot >= 0 && slot < commentCount ? comments[slot].c_str() : "";
}

const char* GameRecordFile::header(int index) const {
    return index >= 0 && index < kHeaderCount ? headers[index] : "";
}

const char* GameRecordFile::headerByKey(const char* key) const {
    if (!key) return "";
    for (int i = 0; i < kHeaderCount; ++i)
        if (sameIgnoringCase(key, kKeywords[i].word)) return headers[i];
    for (int i = 0; i < kHeaderCount; ++i)
        if (std::strcmp(key, kKeywords[i].label) == 0) return headers[i];
    return "";
}

std::string GameRecordFile::pgnTag(const std::string& name) const {
    for (const auto& t : pgnTags)
        if (sameIgnoringCase(t.first.c_str(), name.c_str())) return t.second;
    return "";
}

void GameRecordFile::setPgnTag(const std::string& name, const std::string& value) {
    for (auto it = pgnTags.begin(); it != pgnTags.end(); ++it) {
        if (!sameIgnoringCase(it->first.c_str(), name.c_str())) continue;
        if (value.empty())
            pgnTags.erase(it);
        else
            it->second = value;
        return;
    }
    if (!value.empty()) pgnTags.emplace_back(name, value);
}

// ------------------------------------------------------------------ writing

int GameRecordFile::writeGame(const XQ& xq, int continueFlag) {
    // Every write makes the whole file anew, so there is nothing to continue.
    (void)continueFlag;
    closeFile();
    lastNote.clear();
    if (collection) return 0;
    lastNote = safe_file::replaceFile(path, [&](std::FILE* f) { return writeLayout(f, xq); });
    return lastNote.empty() ? 1 : 0;
}

int GameRecordFile::writeLayout(std::FILE* f, const XQ& xq) const {
    std::fputs("GAME\n", f);
    for (int i = 0; i < kHeaderCount; ++i)
        if (headers[i][0]) std::fprintf(f, "%.10s %s\n", kKeywords[i].word, headers[i]);
    const int outcome = result & 15, reason = result >> 4;
    const bool decided = outcome >= 0 && outcome < 3;
    std::fputs(kOutcomeText[decided ? outcome : 3], f);
    // A game not decided has no reason; a new record's "on time" is no fact.
    std::fputs(kReasonText[decided && reason >= 0 && reason < 3 ? reason : 3], f);
    std::fputs("START{\n", f);

    const int length = xq.historyLength;
    for (int i = 0; i < length; i += 2) {
        const int number = i / 2 + 1;
        writeComment(f, comment(i));
        // A pass has no coordinates; its text is one the reader refuses.
        const std::string first = coordinateText(xq.history[i]);
        std::fprintf(f, "%d. %s", number, first.c_str());
        if (i + 1 >= length) {
            std::fputc('\n', f);
            continue;
        }
        const std::string second = coordinateText(xq.history[i + 1]);
        if (comment(i + 1)[0]) {
            std::fputs(" ... \n", f);
            writeComment(f, comment(i + 1));
            std::fprintf(f, "%d.  ... %s\n", number, second.c_str());
        } else {
            std::fprintf(f, " %s\n", second.c_str());
        }
    }
    writeComment(f, comment(length));
    std::fputs("}\n", f);
    return !std::ferror(f);
}

// ------------------------------------------------------------------ reading

int GameRecordFile::readGame(XQ& xq, int continueFlag) {
    if (file && !continueFlag) closeFile();
    lastNote.clear();
    const bool easy = !collection && path.size() >= 5 && path.find(".easy") != std::string::npos;
    if (!file) {
        const std::string name = collection ? kCollectionFile : path;
        file = safe_file::openRegularFile(name, collection ? 0 : kMaxRecordBytes, lastNote);
        if (!file) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), lastNote.c_str());
            return 0;
        }
    }
    if (collection) return readCollection(xq);
    if (easy) return readEasy(xq);
    return readText(xq);
}

// A move that does not fit into the history is left out with the rest of
// the game, said once rather than as one refusal per move.
bool GameRecordFile::historyFull(const XQ& xq) {
    if (xq.ply < XQ::kMaxPly) return false;
    if (lastNote.empty()) {
        lastNote = "only the first " + std::to_string(XQ::kMaxPly) + " plies were read";
        std::fprintf(stderr, "%s: %s\n", path.c_str(), lastNote.c_str());
    }
    return true;
}

int GameRecordFile::readText(XQ& xq) {
    int started = 0, undoCount = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, file)) {
        // The size was checked at the open; a file that grows meanwhile
        // (or a regular file with no size, as under /proc) is cut here.
        if (std::ftell(file) > kMaxRecordBytes) {
            lastNote = "larger than 1 MB";
            std::fprintf(stderr, "%s: %s\n", path.c_str(), lastNote.c_str());
            closeFile();
            return 0;
        }
        if (!started) {
            started = headerLine(xq, line);
        } else if (moveLine(xq, line, undoCount) == 2) {
            return 2;
        }
    }
    closeFile();
    xq.gotoStart();
    return started;
}

int GameRecordFile::headerLine(XQ& xq, char* line) {
    char* cursor = line;
    const char* token = nextToken(cursor, " {\n");
    if (!token) return 0;
    int index = 0;
    while (index < kHeaderCount && !sameIgnoringCase(token, kKeywords[index].word)) ++index;
    if (index == kHeaderCount) {
        std::fprintf(stderr, "%s:unknow Command %s\n", path.c_str(), token);
        return 0;
    }
    if (index == kGame) {
        xq.setInitialPosition();
    } else if (index == kStart) {
        return 1;
    } else if (index == kResult) {
        const char* score = nextToken(cursor, " \n");
        int outcome = kUndecided, reason = kNoReason;
        float x = 0, y = 0;
        if (score && std::sscanf(score, "%f-%f", &x, &y) == 2) {
            if (x == 1)
                outcome = kRedWon;
            else if (y == 1)
                outcome = kBlackWon;
            else if (x == 0.5f && y == 0.5f)
                outcome = kDraw;
        }
        if (score) {
            cutAtNewline(cursor);
            if (std::strstr(cursor, "time"))
                reason = kOnTime;
            else if (std::strstr(cursor, "Resign"))
                reason = kResign;
            else if (std::strstr(cursor, "Checkmate"))
                reason = kCheckmate;
        }
        result = outcome + 16 * reason;
    } else {
        cutAtNewline(cursor);
        while (std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
        std::size_t n = std::strlen(cursor);
        while (n > 0 && std::isspace(static_cast<unsigned char>(cursor[n - 1]))) --n;
        if (n > kHeaderSize - 1) n = kHeaderSize - 1;
        std::memcpy(headers[index], cursor, n);
        headers[index][n] = '\0';
    }
    return 0;
}

// The records are written in upper case; the third character of a token is
// not read, whatever separates the two squares.
void GameRecordFile::playToken(XQ& xq, const char* token) {
    if (historyFull(xq)) return;
    Square from, to;
    const bool onBoard = parseSquare(token, LetterCase::kUpper, from) &&
                         parseSquare(token + 3, LetterCase::kUpper, to);
    if (!onBoard || !xq.makeMoveAt(from / 9, from % 9, to / 9, to % 9, XQ::kValidate))
        std::fprintf(stderr, "%s:%d:Move Err\n", path.c_str(), xq.ply);
}

int GameRecordFile::moveLine(XQ& xq, char* line, int& undoCount) {
    if (line[0] == '#') {
        appendComment(line + 1, xq.ply);
        return 0;
    }
    char* cursor = line;
    const char* token = nextToken(cursor, " \t\n");
    if (!token) return 0;
    if (token[0] == '}') return 2;
    if (std::strcmp(token, "GAME") == 0) {
        xq.setInitialPosition();
        std::fprintf(stderr, "%s:GAME hack!!\n", path.c_str());
        return 2;
    }
    // Past the history's end the move numbers no longer fit either.
    if (historyFull(xq)) return 0;
    for (;;) {
        if (leadingNumber(token) != undoCount + 1 + xq.ply / 2)
            std::fprintf(stderr, "%s:ErrorPly%d:%s", path.c_str(), xq.ply, token);
        const char* move = nextToken(cursor, " \n");
        if (!move) return 0;
        if (move[0] == '}') return 2;
        if (std::strlen(move) >= 5) {
            playToken(xq, move);
        } else if (sameIgnoringCase(move, "undo")) {
            xq.stepBack();
            ++undoCount;
        }
        const char* reply = nextToken(cursor, " \n");
        if (!reply) return 0;
        if (reply[0] == '}') return 2;
        if (std::strlen(reply) >= 5) {
            playToken(xq, reply);
            return 0;
        }
        if (sameIgnoringCase(reply, "undo")) {
            xq.stepBack();
            ++undoCount;
            return 0;
        }
        if (leadingNumber(reply) < 1) return 0;
        std::fprintf(stderr, "%s:same lin hack!!\n", path.c_str());
        token = reply;
    }
}

int GameRecordFile::readMoveList(XQ& xq, int count, bool trace) {
    for (int i = 0; i < count; ++i) {
        unsigned char move[2];
        if (std::fread(move, 1, 2, file) != 2) {
            std::fprintf(stderr, "%s:move list ends after %d of %d moves\n", path.c_str(), i,
                         count);
            return 0;
        }
        const int to = move[0], from = move[1];
        if (!historyFull(xq))
            xq.makeMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                        XQ::kValidate);
        if (trace)
            std::printf("%x %d,%d %d,%d\n", moveCode(from, to), from / 9, from % 9, to / 9, to % 9);
    }
    return 1;
}

int GameRecordFile::readEasy(XQ& xq) {
    unsigned char head[3];
    if (std::fread(head, 1, 3, file) != 3) {
        closeFile();
        return 0;
    }
    const int count = getShort(head + 1);
    std::printf("n=%d\n", count);
    xq.gotoStart();
    if (!readMoveList(xq, count, true)) {
        closeFile();
        return 0;
    }
    return 1;
}

int GameRecordFile::readCollection(XQ& xq) {
    unsigned char count[4] = {}, offset[4] = {}, entry[3] = {};
    bool ok = readAt(file, 0, count, 4);
    ok = ok && collectionIndex >= 0 && collectionIndex < getInt(count);
    ok = ok && readAt(file, 4 + 4L * collectionIndex, offset, 4);
    ok = ok && readAt(file, getInt(offset), entry, 3);
    if (!ok) {
        closeFile();
        return 0;
    }
    static constexpr char kLetters[] = "RBT";
    const char* letter = entry[0] ? std::strchr(kLetters, entry[0]) : nullptr;
    if (!letter) {
        std::printf("%s\n", big5::kRecordError);
        closeFile();
        return 0;
    }
    result = 16 + static_cast<int>(letter - kLetters);
    xq.gotoStart();
    if (!readMoveList(xq, getShort(entry + 1), false)) {
        closeFile();
        return 0;
    }
    return 1;
}
