// The PGN reader: tag pairs, then the move section token by token.  A game
// ends at its result, at a tag pair that opens a line (the next game), or
// at the end of the text.  After a fault the rest of the game is skipped,
// not read, so one damaged game does not spoil the next.
#include <cctype>
#include <cstring>

#include "position/fen.h"
#include "position/legal.h"
#include "records/message_text.h"
#include "records/pgn.h"
#include "records/pgn_moves.h"
#include "records/safe_file.h"

namespace {

bool isResult(const std::string& t, int& outcome) {
    if (t == "1-0") {
        outcome = GameRecordFile::kRedWon;
    } else if (t == "0-1") {
        outcome = GameRecordFile::kBlackWon;
    } else if (t == "1/2-1/2" || t == "\xc2\xbd-\xc2\xbd") {  // also ½-½
        outcome = GameRecordFile::kDraw;
    } else if (t == "*") {
        outcome = GameRecordFile::kUndecided;
    } else {
        return false;
    }
    return true;
}

constexpr const char* kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

std::string unplayablePosition(XQ& g) {
    if (g.location[2] == kNoSquare || g.location[3] == kNoSquare) return "a king is missing";
    if (kingCapturable(g, 1 - (g.ply & 1))) return "the side to move could capture the other king";
    return "";
}

bool sameTagName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void PgnGame::clear() {
    tags.clear();
    game.setInitialPosition();
    comments.clear();
    outcome = GameRecordFile::kUndecided;
    error.clear();
    line = 0;
}

const std::string* PgnGame::tag(const std::string& name) const {
    for (const auto& t : tags)
        if (sameTagName(t.first, name)) return &t.second;
    return nullptr;
}

void PgnGame::setTag(const std::string& name, const std::string& value) {
    for (auto& t : tags)
        if (sameTagName(t.first, name)) {
            t.second = value;
            return;
        }
    tags.emplace_back(name, value);
}

bool PgnGame::fromSetUpPosition() const {
    const std::string* fen = tag("FEN");
    return fen && !fen->empty() && *fen != kStartFen;
}

PgnReader::PgnReader(std::string text) : text_(std::move(text)) {
    if (text_.compare(0, 3, kByteOrderMark) == 0) at_ = 3;
}

std::size_t PgnReader::NextMark::from(const std::string& text, std::size_t at) {
    if (found != std::string::npos && found < at) searched = false;
    if (!searched) {
        found = text.find(mark, at);
        searched = true;
    }
    return found;
}

void PgnReader::skipBlank() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        const bool lineStart = at_ == 0 || text_[at_ - 1] == '\n';
        if (c == '\n') {
            ++line_;
            ++at_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++at_;
        } else if ((c == '%' && lineStart) || c == ';') {
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        } else {
            return;
        }
    }
}

void PgnReader::stop(PgnGame& game, const std::string& why) {
    if (game.error.empty()) game.error = why;
}

bool PgnReader::readTag(PgnGame& game) {
    // [Name "value"] on one line.
    const std::size_t end = text_.find('\n', at_);
    const std::string lineText = text_.substr(at_, end == std::string::npos ? end : end - at_);
    const std::size_t close = lineText.rfind(']');
    const std::size_t open = lineText.find('"');
    const std::size_t last = lineText.rfind('"');
    at_ = end == std::string::npos ? text_.size() : end;
    std::size_t nameEnd = 1;
    while (
        nameEnd < lineText.size() &&
        (std::isalnum(static_cast<unsigned char>(lineText[nameEnd])) || lineText[nameEnd] == '_'))
        ++nameEnd;
    if (close == std::string::npos || open == std::string::npos || open == last || last > close ||
        nameEnd == 1) {
        stop(game, "line " + std::to_string(line_) + ": the tag " + cutForMessage(lineText) +
                       " is not of the form [Name \"value\"]");
        return false;
    }
    std::string value;
    for (std::size_t i = open + 1; i < last; ++i) {
        if (lineText[i] == '\\' && i + 1 < last) ++i;
        value.push_back(lineText[i]);
    }
    game.tags.emplace_back(lineText.substr(1, nameEnd - 1), value);
    return true;
}

void PgnReader::playToken(PgnGame& game, const std::string& token) {
    if (!game.error.empty()) return;
    XQ& g = game.game;
    const int number = g.ply / 2 + 1;
    const std::string label = "move " + std::to_string(number) + ((g.ply & 1) ? "... " : " ") +
                              cutForMessage(token) + ": ";
    if (g.ply >= XQ::kMaxPly) {
        stop(game, label + "the game is longer than " + std::to_string(XQ::kMaxPly) + " plies");
        return;
    }
    std::string why;
    if (!moves_.play(g, token, why)) stop(game, label + why);
}

void PgnReader::readMoves(PgnGame& game) {
    auto comment = [&game](const std::string& text) {
        if (!game.error.empty()) return;
        const std::size_t slot = static_cast<std::size_t>(game.game.ply);
        if (game.comments.size() <= slot) game.comments.resize(slot + 1);
        std::string& c = game.comments[slot];
        if (!c.empty()) c += '\n';
        c += text;
    };
    bool resultSeen = false;
    while (at_ < text_.size()) {
        skipBlank();
        if (at_ >= text_.size()) break;
        const char c = text_[at_];
        const bool lineStart = at_ == 0 || text_[at_ - 1] == '\n';
        if (c == '[' && lineStart) break;  // the next game's tags
        if (c == '{') {
            const std::size_t close = nextClose_.from(text_, at_);
            // A comment left open ends at the next game's tags, so the games
            // after a damaged one are still read.
            const std::size_t nextTags = nextTags_.from(text_, at_);
            if (close == std::string::npos || nextTags < close) {
                stop(game, "line " + std::to_string(line_) + ": a comment that is never closed");
                at_ = nextTags == std::string::npos ? text_.size() : nextTags;
                break;
            }
            std::string body = text_.substr(at_ + 1, close - at_ - 1);
            for (char ch : body) line_ += ch == '\n';
            // Line breaks of the layout inside a comment are no part of it.
            for (char& ch : body)
                if (ch == '\n' || ch == '\r') ch = ' ';
            const auto first = body.find_first_not_of(' ');
            const auto lastChar = body.find_last_not_of(' ');
            comment(first == std::string::npos ? "" : body.substr(first, lastChar - first + 1));
            at_ = close + 1;
            continue;
        }
        if (c == '(') {
            // A variation, perhaps with variations and comments inside: skipped.
            int depth = 0;
            const int opened = line_;
            for (; at_ < text_.size(); ++at_) {
                const char v = text_[at_];
                if (v == '\n') ++line_;
                if (v == '{') {
                    const std::size_t close = nextClose_.from(text_, at_);
                    if (close == std::string::npos) break;
                    for (std::size_t k = at_; k < close; ++k) line_ += text_[k] == '\n';
                    at_ = close;
                } else if (v == '(') {
                    ++depth;
                } else if (v == ')' && --depth == 0) {
                    break;
                }
            }
            if (at_ >= text_.size()) {
                stop(game, "line " + std::to_string(opened) + ": a variation that is never closed");
                break;
            }
            ++at_;
            continue;
        }
        std::size_t end = at_;
        while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end])) &&
               !std::strchr("{}();", text_[end]))
            ++end;
        if (end == at_) {  // a stray ')' or '}'
            stop(game, "line " + std::to_string(line_) + ": a '" + std::string(1, c) +
                           "' that closes nothing");
            ++at_;
            continue;
        }
        std::string token = text_.substr(at_, end - at_);
        at_ = end;
        int outcome = 0;
        if (isResult(token, outcome)) {
            game.outcome = outcome;
            resultSeen = true;
            break;
        }
        if (token[0] == '$') continue;  // a numeric annotation
        // A move number, perhaps with the move glued to it ("12.h2e2").
        std::size_t digits = 0;
        while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
            ++digits;
        std::size_t dots = digits;
        while (dots < token.size() && token[dots] == '.') ++dots;
        if (digits > 0 && dots > digits) token.erase(0, dots);
        if (!token.empty()) playToken(game, token);
    }
    std::string why;
    if (!moves_.finish(game.game, why)) stop(game, why);
    if (!resultSeen) {
        const std::string* tagged = game.tag("Result");
        int outcome = 0;
        if (tagged && isResult(*tagged, outcome)) game.outcome = outcome;
    }
}

bool PgnReader::next(PgnGame& game) {
    game.clear();
    skipBlank();
    if (at_ >= text_.size()) return false;
    game.line = line_;
    while (at_ < text_.size() && text_[at_] == '[') {
        readTag(game);
        skipBlank();
    }
    const std::string* fen = game.tag("FEN");
    if (fen && game.error.empty()) {
        std::string why;
        if (!loadFen(game.game, *fen, &why)) {
            stop(game, "the FEN tag: " + why);
        } else {
            why = unplayablePosition(game.game);
            if (!why.empty()) stop(game, "the FEN tag: " + why);
        }
    }
    moves_.reset();
    readMoves(game);
    XQ& g = game.game;
    if (static_cast<int>(game.comments.size()) > g.historyLength + 1)
        game.comments.resize(static_cast<std::size_t>(g.historyLength) + 1);
    g.gotoStart();
    // A start with black to move is a pass; show the position after it.
    if (g.historyLength > 0 && g.history[0].from == kNoSquare) g.stepForward();
    return true;
}

int countPgnGames(const std::string& text) {
    PgnReader reader(text);
    PgnGame game;
    int n = 0;
    while (reader.next(game)) ++n;
    return n;
}

bool looksLikePgn(const std::string& text) {
    std::size_t i = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%' || c == ';') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            break;
        }
    }
    if (i >= text.size()) return false;
    if (text[i] == '[') return true;
    std::size_t d = i;
    while (d < text.size() && std::isdigit(static_cast<unsigned char>(text[d]))) ++d;
    return d > i && d < text.size() && text[d] == '.';
}

std::string readPgnFile(const std::string& path, std::string& text) {
    std::string why;
    std::FILE* f = safe_file::openRegularFile(path, kMaxPgnBytes, why);
    if (!f) return why;
    text.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? "it could not be read to its end" : "";
}

std::string writePgnFile(const std::string& path, const std::string& text) {
    return safe_file::replaceFile(path, [&text](std::FILE* f) {
        return std::fwrite(text.data(), 1, text.size(), f) == text.size();
    });
}
