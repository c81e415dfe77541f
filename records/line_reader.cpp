// The bounded line reader; see line_reader.h.
#include "records/line_reader.h"

#include <algorithm>
#include <cstring>

void LineReader::feed(const char* data, std::size_t n) {
    if (!skipping_) {
        // Never more than one line's worth waits: the rest of a line too
        // long is dropped as it comes, up to its line end.
        pending_.append(data, n);
        return;
    }
    const char* end = static_cast<const char*>(std::memchr(data, '\n', n));
    if (end == nullptr) return;
    skipping_ = false;
    finishedSkip_ = true;
    pending_.assign(end + 1, data + n);
    scanned_ = 0;
}

void LineReader::refuse(LineFault fault, std::size_t textEnd) {
    const std::size_t n = std::min({textEnd, pending_.find('\0'), shownChars_});
    skipped_.fault = fault;
    skipped_.text.assign(pending_, 0, n);
    skipped_.text += n < textEnd ? "...\n" : "\n";
}

bool LineReader::next(ReadLine& line, bool atEnd) {
    if (finishedSkip_) {
        finishedSkip_ = false;
        line = skipped_;
        return true;
    }
    if (skipping_) {
        if (!atEnd) return false;
        skipping_ = false;
        pending_.clear();
        line = skipped_;
        return true;
    }
    const std::size_t found = pending_.find('\n', scanned_);
    const std::size_t size = found == std::string::npos ? pending_.size() : found + 1;
    if (found == std::string::npos) {
        scanned_ = pending_.size();
        if (size < maxChars_ && !(atEnd && size > 0)) return false;
    }
    const std::size_t textEnd = found == std::string::npos ? size : found;
    LineFault fault = LineFault::None;
    if (textEnd >= maxChars_) {
        fault = LineFault::TooLong;
    } else if (pending_.find('\0') < textEnd) {
        fault = LineFault::NulByte;
    }
    if (fault == LineFault::None) {
        line.fault = LineFault::None;
        line.text.assign(pending_, 0, size);
        pending_.erase(0, size);
        scanned_ = 0;
        return true;
    }
    refuse(fault, textEnd);
    if (found == std::string::npos && !atEnd) {
        // Its end is still to come: drop what there is and wait for it.
        pending_.clear();
        scanned_ = 0;
        skipping_ = true;
        return false;
    }
    pending_.erase(0, size);
    scanned_ = 0;
    line = skipped_;
    return true;
}
