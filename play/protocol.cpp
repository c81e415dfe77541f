// The command interpreter of the parent protocol.  The reply texts are the
// protocol's own, spelling included: parents match them byte for byte.
#include "play/protocol.h"

#include <algorithm>
#include <cstring>

#include "position/xq.h"
#include "records/text_encoding.h"

namespace {

char reply_buffer[ParentLineReader::kLineBuffer];

bool startsWith(const char* text, const char* word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

const char* controlCommand(const char* line, int s, ParentView& view) {
    if (view.controller(s) != SideController::Parent) return "!Er You are not my parent.";
    const char side = line[1];
    if (startsWith(line + 2, "ctl")) {
        if (side == '0') {
            view.setController(0, SideController::Parent);
            return "!OK Now you control red";
        }
        if (side == '1') {
            view.setController(1, SideController::Parent);
            return "!OK Now you control black";
        }
        return "!Er I don'r know who you want to control";
    }
    if (startsWith(line + 2, "rtn")) {
        if (side == '0') {
            view.setController(0, SideController::GUI);
            return "!OK Now I control red";
        }
        if (side == '1') {
            view.setController(1, SideController::GUI);
            return "!OK now I control black";
        }
        return "!Er I don'r know  which side";
    }
    if (startsWith(line, "!restart")) {
        view.game().gotoStart();
        view.redraw();
        return "!OK";
    }
    if (startsWith(line, "!exit")) {
        view.endProgram(1);
        return nullptr;
    }
    return "!Er Sorry, I don't know how to do this";
}

// The echo spans two lines, the line with its own line end and then the
// side; a last line that arrived without one gets it here.
void echo(std::FILE* out, const char* line, int s) {
    const std::size_t n = std::strlen(line);
    std::fprintf(out, "ExecCmd %s%s %d\n", line, n > 0 && line[n - 1] == '\n' ? "" : "\n", s);
}

}  // namespace

const char* ExecCmd(const char* line, int s, ParentView& view, std::FILE* out) {
    echo(out, line, s);
    reply_buffer[0] = '\0';
    if (std::strlen(line) < 2) return "!Er Command too short";
    if (line[0] == '!') return controlCommand(line, s, view);
    if (line[0] == '0' + s) {
        if (!startsWith(line + 1, "undo")) return "!Er I don't know how to do this";
        view.game().stepBack();
        view.redraw();
        return "!OK";
    }
    // Chinese moves also come in UTF-8 and without the blank before black's
    // digits; the reply still echoes the line as it came.
    if (!view.lostOnTime() && view.game().makeMoveText(moveTextToBig5(line).c_str())) {
        view.redraw();
        return "OK moved";
    }
    std::snprintf(reply_buffer, sizeof reply_buffer, "Error Move %s\n", line);
    return reply_buffer;
}

const char* RunParentLine(const ParentLine& line, int s, ParentView& view, std::FILE* out) {
    switch (line.fault) {
        case LineFault::None:
            return ExecCmd(line.text, s, view, out);
        case LineFault::TooLong:
            echo(out, line.text, s);
            return "Error Line too long";
        case LineFault::NulByte:
            echo(out, line.text, s);
            return "Error Line holds a NUL byte";
    }
    return nullptr;
}

namespace {

// How much of a refused line its echo shows: room is left for the "..."
// and the line end.
constexpr std::size_t kShownBytes = kParentLineBuffer - 10;

}  // namespace

ParentLineReader::ParentLineReader() : reader_(kParentLineBuffer - 1, kShownBytes) {}

void ParentLineReader::feed(const char* data, std::size_t n) { reader_.feed(data, n); }

bool ParentLineReader::next(ParentLine& line, bool atEnd) {
    ReadLine read;
    if (!reader_.next(read, atEnd)) return false;
    line.fault = read.fault;
    const std::size_t n = std::min(read.text.size(), sizeof line.text - 1);
    read.text.copy(line.text, n);
    line.text[n] = '\0';
    return true;
}
