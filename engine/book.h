// Book: what the engine asks of an opening book.  For one move decision the
// driver opens it, asks for the counters of the position after each root
// move, and closes it; the counters decide which moves are played from the
// book and which are never searched.  The engine itself opens no file: a
// front end hands it a Book (built on the learning base) through
// EngineState::setBook.
#pragma once

#include <cstdint>

#include "position/xq.h"

// Game counters of a position, seen from its side to move.  draws == -1
// marks a verdict set by hand: wins > 0 a position lost for the side to move
// (so the move into it is never searched), losses > 0 one it wins.
struct BookStats {
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t draws = 0;  // -1: a verdict set by hand
    std::int32_t total = 0;  // wins + losses + draws (saturated)
};

class Book {
public:
    virtual ~Book() = default;
    // Before the probes of one decision; false when the book cannot be read
    // now, and then neither probe nor close follows.
    virtual bool open() = 0;
    // The counters of the current position of position; all 0 when the book
    // holds nothing for it.
    virtual void probe(const XQ& position, BookStats& stats) = 0;
    virtual void close() = 0;
};
