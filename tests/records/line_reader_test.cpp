// The bounded line reader: lines as they arrive in pieces, an over-long line
// or one with a NUL byte refused once, whole, and the next line read.
#include "records/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Out {
    LineFault fault;
    std::string text;
    bool operator==(const Out& o) const { return fault == o.fault && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Out& o) {
    return os << static_cast<int>(o.fault) << ":" << o.text;
}

// Feeds the pieces one by one (then the end of the input) and collects the
// lines that come out.
std::vector<Out> read(const std::vector<std::string>& pieces, std::size_t maxChars = 10,
                      std::size_t shown = 4) {
    LineReader reader(maxChars, shown);
    std::vector<Out> out;
    ReadLine line;
    for (const std::string& p : pieces) {
        reader.feed(p.data(), p.size());
        while (reader.next(line, false)) out.push_back({line.fault, line.text});
    }
    while (reader.next(line, true)) out.push_back({line.fault, line.text});
    return out;
}

TEST(LineReader, Table) {
    const LineFault ok = LineFault::None, tooLong = LineFault::TooLong, nul = LineFault::NulByte;
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<Out> lines;
    };
    const Case cases[] = {
        {"two lines in one piece", {"go\nstop\n"}, {{ok, "go\n"}, {ok, "stop\n"}}},
        {"a line in pieces", {"po", "si", "tion\n"}, {{ok, "position\n"}}},
        {"the last line without its end", {"go\nquit"}, {{ok, "go\n"}, {ok, "quit"}}},
        {"nine characters and the end fit", {"123456789\n"}, {{ok, "123456789\n"}}},
        {"ten do not", {"1234567890\nnext\n"}, {{tooLong, "1234...\n"}, {ok, "next\n"}}},
        {"a long line in many pieces", {"12345", "67890", "abcde", "f\nnext\n"},
         {{tooLong, "1234...\n"}, {ok, "next\n"}}},
        {"a long line that never ends", {"1234567890", "abcdefghij"}, {{tooLong, "1234...\n"}}},
        {"a NUL byte", {std::string("ab\0cd\nnext\n", 11)}, {{nul, "ab...\n"}, {ok, "next\n"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.pieces), c.lines) << c.what;
}

// A line of ten million bytes arriving in pieces: one refusal, then the
// next line.
TEST(LineReader, AHugeLineIsRefusedOnceAndTheNextLineRead) {
    LineReader reader(1000, 10);
    const std::string piece(65536, 'x');
    ReadLine line;
    int refused = 0;
    for (int i = 0; i < 160; ++i) {
        reader.feed(piece.data(), piece.size());
        while (reader.next(line, false)) ++refused;
    }
    reader.feed("\nisready\n", 9);
    std::vector<std::string> rest;
    while (reader.next(line, false)) {
        if (line.fault == LineFault::TooLong) ++refused;
        else rest.push_back(line.text);
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(rest, (std::vector<std::string>{"isready\n"}));
}

}  // namespace
