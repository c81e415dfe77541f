// PGN for Xiangqi, the text form other Xiangqi programs exchange games in:
// tag pairs ([Event "..."], the seven tag roster, [Variant "xiangqi"] or
// [Game "Chinese Chess"], [FEN "..."] for a set-up start), then the moves
// with their numbers, {comments}, (variations) and the result.  A file may
// hold many games.  Texts are UTF-8; the game records the window keeps are
// Big5, and recordFromPgn / pgnFromRecord convert at that border.
//
// Reading never changes anything outside the PgnGame it fills, so a caller
// can refuse a damaged game and keep what it showed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "position/xq.h"
#include "records/game_record.h"
#include "records/pgn_moves.h"

struct PgnGame {
    // Tag pairs in file order, values UTF-8 without their quotes.
    std::vector<std::pair<std::string, std::string>> tags;
    // The game: its start (a set-up position from [FEN], or the initial
    // one) and its moves; after reading it stands at its start, ply 0.
    XQ game;
    // comments[i]: the comment before move i (UTF-8); the one after the last
    // move has index historyLength.  Never longer than historyLength + 1.
    std::vector<std::string> comments;
    // GameRecordFile outcome: kRedWon, kBlackWon, kDraw or kUndecided.
    int outcome = GameRecordFile::kUndecided;
    // Empty when the whole game was read.  Otherwise why reading stopped
    // ("move 12... Hx9: no such move fits this position"); the moves before
    // it are in game.
    std::string error;
    // Line of the file where the game begins (1-based).
    int line = 0;

    void clear();
    // The value of a tag (case of the name ignored), or nullptr.
    const std::string* tag(const std::string& name) const;
    void setTag(const std::string& name, const std::string& value);
    bool fromSetUpPosition() const;
};

// Tag names compare without regard to case.
bool sameTagName(const std::string& a, const std::string& b);

// Reads the games of a PGN text one after another.
class PgnReader {
public:
    explicit PgnReader(std::string text);
    // Fills game with the next game; false when the text holds no more.
    bool next(PgnGame& game);

private:
    void skipBlank();
    bool readTag(PgnGame& game);
    void readMoves(PgnGame& game);
    void playToken(PgnGame& game, const std::string& token);
    void stop(PgnGame& game, const std::string& why);

    // The next place of a mark at or after the reading point: the reading
    // point only moves on, so one search serves until it is passed, and a
    // text of many comments is read in one sweep.
    struct NextMark {
        const char* mark;
        bool searched = false;
        std::size_t found = std::string::npos;
        std::size_t from(const std::string& text, std::size_t at);
    };

    std::string text_;
    std::size_t at_ = 0;
    int line_ = 1;
    NextMark nextClose_{"}"};
    NextMark nextTags_{"\n["};
    PgnMovePlayer moves_;
};

// Why a set-up position cannot be played, or "" when it can: a king is
// missing, or the side to move could capture the other king.
std::string unplayablePosition(XQ& g);

// The largest PGN file read: a collection of some hundred thousand games.
constexpr long kMaxPgnBytes = 256L << 20;

// Reads a whole PGN file (a regular file only, never waiting on a FIFO or a
// device, at most kMaxPgnBytes); "" when done, otherwise why not.
std::string readPgnFile(const std::string& path, std::string& text);
// Replaces the file at path by text as a whole (through "<path>.part"), so
// a failed write leaves the old file; "" when done, otherwise why not.
std::string writePgnFile(const std::string& path, const std::string& text);

// Number of games in a PGN text.
int countPgnGames(const std::string& text);

// True when a text reads as PGN: its first thing (after a byte-order mark,
// blanks, and '%' or ';' lines) is a tag pair or a move number.
bool looksLikePgn(const std::string& text);

enum class PgnMoveForm {
    kIccs,     // h2-e2, with [Format "ICCS"]
    kChinese,  // 炮二平五 in UTF-8
};

// The PGN text of one game: the seven tag roster (unknown values "?"),
// [Variant "xiangqi"] and [Game "Chinese Chess"], [SetUp] and [FEN] for a
// set-up start, the other tags, then every move of the history with the
// comments and the result.
std::string writePgn(const PgnGame& game, PgnMoveForm form);

// The tags, comments and outcome of a window's game record as a PgnGame,
// with the moves of xq.
void pgnFromRecord(const XQ& xq, const GameRecordFile& record, PgnGame& out);
// The headers (RED, BLACK, DATE, PLACE, TIME from White or Red, Black,
// Date, Site, TimeControl), comments and result of a PgnGame into a record,
// in Big5; the record's earlier headers and comments are replaced.
void recordFromPgn(const PgnGame& game, GameRecordFile& record);
