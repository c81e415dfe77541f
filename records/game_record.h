// GameRecordFile: reads and writes the moves of an XQ game as a small text
// record (header lines, a result line, the moves in coordinate form such as
// H2-E2, comments), and reads two binary move lists: files whose name holds
// ".easy", and one entry of the collection file "collect.1".  The object has
// no lock; its user decides which thread touches it, and the XQ it is given
// must not be in use elsewhere meanwhile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "position/xq.h"

class GameRecordFile {
public:
    static constexpr int kHeaderCount = 9;
    static constexpr int kHeaderSize = 256;  // a value keeps at most 255 bytes
    static constexpr int kMaxComments = 1500;
    // Text records and ".easy" lists above this size are refused unread.
    static constexpr long kMaxRecordBytes = 1L << 20;

    // Header indexes, in the order of the keyword table.
    enum HeaderIndex { kGame, kResult, kStart, kTime, kDate, kRed, kBlack, kPlace, kInit };
    // result: outcome in bits 0..3, reason in bits 4 and up.
    enum Outcome { kRedWon = 0, kBlackWon = 1, kDraw = 2, kUndecided = 3 };
    enum Reason { kOnTime = 0, kResign = 1, kCheckmate = 2, kNoReason = 3 };

    explicit GameRecordFile(const char* path = nullptr);
    ~GameRecordFile();
    GameRecordFile(const GameRecordFile&) = delete;
    GameRecordFile& operator=(const GameRecordFile&) = delete;

    // The whole path is kept, however long.
    void setPath(const char* newPath);
    // Designates entry k of "collect.1" in the working directory.
    void selectCollectionEntry(int k);
    bool isCollectionEntry() const { return collection; }

    // 1 written, 0 failed (also for a collection entry, never written).
    // The file is replaced whole: a failure leaves the old file as it was.
    int writeGame(const XQ& xq, int continueFlag);
    // 0 failed / no "START" line, 1 file read to its end (xq at ply 0) or
    // binary list loaded, 2 move section ended by "}" (xq after its moves).
    // Only regular files are read, a text record or ".easy" list only up to
    // kMaxRecordBytes; moves beyond the history's XQ::kMaxPly are left out.
    int readGame(XQ& xq, int continueFlag);
    // What the last writeGame or readGame has to tell the user: why it
    // failed, or what it left out of a game it read; "" when nothing.
    const std::string& note() const { return lastNote; }

    void appendComment(const char* text, int slot);
    void setComment(const char* text, int slot);
    void truncateComments(int slot);
    const char* comment(int slot) const;
    const char* header(int index) const;
    const char* headerByKey(const char* key) const;

    const char* pathText() const { return path.c_str(); }

    std::FILE* file = nullptr;
    char headers[kHeaderCount][kHeaderSize] = {};
    int commentCount = 0;
    std::string comments[kMaxComments];
    int result = kUndecided;
    // PGN tags the record has no header for (Event, Round, ...), name and
    // Big5 value, in the order they came: kept for PGN, not written to the
    // text record, whose format has no place for them.
    std::vector<std::pair<std::string, std::string>> pgnTags;
    // The value of a kept PGN tag (name compared without case), or "".
    std::string pgnTag(const std::string& name) const;
    // Sets a kept PGN tag; an empty value removes it.
    void setPgnTag(const std::string& name, const std::string& value);

private:
    int readText(XQ& xq);
    int readEasy(XQ& xq);
    int readCollection(XQ& xq);
    int readMoveList(XQ& xq, int count, bool trace);
    int writeLayout(std::FILE* f, const XQ& xq) const;
    bool historyFull(const XQ& xq);
    int moveLine(XQ& xq, char* line, int& undoCount);
    int headerLine(XQ& xq, char* line);
    void playToken(XQ& xq, const char* token);
    void closeFile();

    std::string path;
    std::string lastNote;
    bool collection = false;
    std::int32_t collectionIndex = 0;
};
