// LearningBook: the learning base as the engine's opening book.  Each move
// decision opens the base (creating its files when missing, as every use of
// the base does), reads the counters of the positions after the root moves
// and closes it again, so the window can write the base between decisions.
#pragma once

#include <string>
#include <utility>

#include "engine/book.h"
#include "records/learning_base.h"

class LearningBook : public Book {
public:
    explicit LearningBook(std::string baseName = kLearningBaseName)
        : baseName_(std::move(baseName)) {}

    // A probe only reads: other readers may use the base at the same time.
    bool open() override { return base_.open(baseName_.c_str(), LearningBase::Access::kRead) == 1; }
    void probe(const XQ& position, BookStats& stats) override { base_.lookup(position, stats); }
    void close() override { base_.close(); }

private:
    std::string baseName_;
    LearningBase base_;
};
