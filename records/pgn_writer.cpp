// The PGN writer and the conversion between a PgnGame and the window's
// game record.
#include <algorithm>
#include <cstring>

#include "position/fen.h"
#include "records/pgn.h"
#include "records/pgn_moves.h"
#include "records/text_encoding.h"

namespace {

constexpr const char* kRoster[7] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
// Tags the writer makes itself from the game and the move form.
constexpr const char* kWrittenHere[] = {"Variant", "Game", "Format", "SetUp", "FEN"};

const char* resultText(int outcome) {
    switch (outcome) {
        case GameRecordFile::kRedWon:
            return "1-0";
        case GameRecordFile::kBlackWon:
            return "0-1";
        case GameRecordFile::kDraw:
            return "1/2-1/2";
        default:
            return "*";
    }
}

bool oneOf(const std::string& name, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (sameTagName(name, names[i])) return true;
    return false;
}

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c != '\n' && c != '\r') out.push_back(c);
    }
    return out + "\"";
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Lays tokens out in lines of at most 79 characters where they allow.
class MoveSection {
public:
    void add(const std::string& token) {
        if (!current_.empty() && current_.size() + 1 + token.size() > 79) {
            out_ += current_ + "\n";
            current_.clear();
        }
        if (!current_.empty()) current_ += ' ';
        current_ += token;
    }
    std::string text() const { return out_ + current_ + "\n"; }

private:
    std::string out_, current_;
};

// PGN keeps no '}' inside a comment; a record's comment may hold one.
std::string commentToken(const std::string& text) {
    std::string body = trimmed(text);
    for (char& c : body)
        if (c == '}') c = ')';
    return "{" + body + "}";
}

struct HeaderTag {
    int header;
    const char* tag;
};
constexpr HeaderTag kHeaderTags[] = {
    {GameRecordFile::kRed, "White"},        {GameRecordFile::kBlack, "Black"},
    {GameRecordFile::kDate, "Date"},        {GameRecordFile::kPlace, "Site"},
    {GameRecordFile::kTime, "TimeControl"},
};

}  // namespace

std::string writePgn(const PgnGame& source, PgnMoveForm form) {
    XQ g(source.game);
    g.gotoStart();
    const bool blackFirst = g.historyLength > 0 && g.history[0].from == kNoSquare;
    if (blackFirst) g.stepForward();
    const std::string fen = toFen(g);
    const int first = g.ply;

    std::string out;
    for (const char* name : kRoster) {
        const std::string* value = source.tag(name);
        std::string shown = value && !value->empty() ? *value : "?";
        if (std::strcmp(name, "Date") == 0 && shown == "?") shown = "????.??.??";
        if (std::strcmp(name, "Result") == 0) shown = resultText(source.outcome);
        out += "[" + std::string(name) + " " + quoted(shown) + "]\n";
    }
    out += "[Variant \"xiangqi\"]\n[Game \"Chinese Chess\"]\n";
    if (form == PgnMoveForm::kIccs) out += "[Format \"ICCS\"]\n";
    if (fen != kStartFen) out += "[SetUp \"1\"]\n[FEN " + quoted(fen) + "]\n";
    for (const auto& t : source.tags) {
        if (oneOf(t.first, kRoster, 7) || oneOf(t.first, kWrittenHere, 5)) continue;
        out += "[" + t.first + " " + quoted(t.second) + "]\n";
    }
    out += "\n";

    MoveSection moves;
    auto commentAt = [&source](int slot) {
        return slot < static_cast<int>(source.comments.size()) ? trimmed(source.comments[slot])
                                                               : std::string();
    };
    bool numberNeeded = true;
    for (int i = first; i <= g.historyLength; ++i) {
        std::string c = commentAt(i);
        if (i == first && blackFirst && !commentAt(0).empty())
            c = commentAt(0) + (c.empty() ? "" : "\n" + c);
        if (!c.empty()) {
            moves.add(commentToken(c));
            numberNeeded = true;
        }
        if (i == g.historyLength) break;
        const int number = i / 2 + 1;
        if ((i & 1) == 0)
            moves.add(std::to_string(number) + ".");
        else if (numberNeeded)
            moves.add(std::to_string(number) + "...");
        numberNeeded = false;
        moves.add(form == PgnMoveForm::kIccs ? iccsMoveText(g.history[i])
                                             : utf8FromBig5(chineseMoveText(g, i)));
    }
    moves.add(resultText(source.outcome));
    return out + moves.text();
}

void pgnFromRecord(const XQ& xq, const GameRecordFile& record, PgnGame& out) {
    out.clear();
    out.game.copyFrom(xq);
    for (const HeaderTag& h : kHeaderTags) {
        const char* value = record.header(h.header);
        if (*value) out.setTag(h.tag, utf8FromBig5(value));
    }
    for (const auto& t : record.pgnTags)
        if (!t.second.empty()) out.setTag(t.first, utf8FromBig5(t.second));
    const int slots = std::min(record.commentCount, xq.historyLength + 1);
    for (int i = 0; i < slots; ++i) {
        const std::string text = trimmed(record.comment(i));
        if (text.empty()) continue;
        out.comments.resize(static_cast<std::size_t>(i) + 1);
        out.comments[i] = utf8FromBig5(text);
    }
    const int outcome = record.result & 15;
    out.outcome = outcome <= GameRecordFile::kDraw ? outcome : GameRecordFile::kUndecided;
}

void recordFromPgn(const PgnGame& game, GameRecordFile& record) {
    std::memset(record.headers, 0, sizeof record.headers);
    for (const HeaderTag& h : kHeaderTags) {
        const std::string* value = game.tag(h.tag);
        if (h.header == GameRecordFile::kRed && (!value || value->empty())) value = game.tag("Red");
        if (!value || *value == "?" || *value == "????.??.??") continue;
        const std::string big5 = big5FromUtf8(*value);
        std::strncpy(record.headers[h.header], big5.c_str(), GameRecordFile::kHeaderSize - 1);
    }
    // Every other tag but those the writer makes itself, for the next save.
    record.pgnTags.clear();
    for (const auto& t : game.tags) {
        bool mapped = sameTagName(t.first, "Red") || sameTagName(t.first, "Result") ||
                      oneOf(t.first, kWrittenHere, 5);
        for (const HeaderTag& h : kHeaderTags) mapped = mapped || sameTagName(t.first, h.tag);
        if (mapped || t.second.empty() || t.second == "?") continue;
        record.setPgnTag(t.first, big5FromUtf8(t.second));
    }
    record.truncateComments(0);
    for (std::size_t i = 0; i < game.comments.size(); ++i)
        if (!game.comments[i].empty())
            record.setComment(big5FromUtf8(game.comments[i]).c_str(), static_cast<int>(i));
    record.result = game.outcome + 16 * GameRecordFile::kNoReason;
}
