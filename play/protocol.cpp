// The command interpreter of the parent protocol.  The reply texts are the
// protocol's own, spelling included: parents match them byte for byte.
#include "play/protocol.h"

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

}  // namespace

const char* ExecCmd(const char* line, int s, ParentView& view, std::FILE* out) {
    std::fprintf(out, "ExecCmd %s %d\n", line, s);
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
    if (view.game().makeMoveText(moveTextToBig5(line).c_str())) {
        view.redraw();
        return "OK moved";
    }
    std::snprintf(reply_buffer, sizeof reply_buffer, "Error Move %s\n", line);
    return reply_buffer;
}

bool ParentLineReader::next(char (&line)[kLineBuffer], bool atEnd) {
    const std::size_t limit = kLineBuffer - 1;
    std::size_t end = pending_.find('\n');
    std::size_t take;
    if (end != std::string::npos && end < limit) {
        take = end + 1;
    } else if (pending_.size() >= limit) {
        take = limit;
    } else if (atEnd && !pending_.empty()) {
        take = pending_.size();
    } else {
        return false;
    }
    pending_.copy(line, take);
    line[take] = '\0';
    pending_.erase(0, take);
    return true;
}
