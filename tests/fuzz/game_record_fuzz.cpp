// libFuzzer harness of the game-record readers.  The first byte chooses the
// reader (text record, ".easy" list, entry of "collect.1"); the rest is the
// file.  A text record that reads is saved and read back, and must give the
// same moves: what the reader accepts, the writer must be able to keep.
#include <cstdint>
#include <cstdlib>

#include "records/game_record.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

bool sameMoves(const XQ& a, const XQ& b) {
    if (a.historyLength != b.historyLength) return false;
    for (int i = 0; i < a.historyLength; ++i)
        if (a.history[i].from != b.history[i].from || a.history[i].to != b.history[i].to)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzScratch scratch;
    const InScratch inside(scratch);
    if (size < 2) return 0;
    const int kind = data[0] % 3;
    static const char* const kNames[3] = {"game.icc", "game.easy", "collect.1"};
    FuzzScratch::write(kNames[kind], data + 2, size - 2);

    GameRecordFile record;
    if (kind == 2)
        record.selectCollectionEntry(data[1] % 8);
    else
        record.setPath(kNames[kind]);
    XQ game;
    int result = record.readGame(game, 0);
    // Further games of the same file, as the continue flag reads them.
    for (int more = 0; kind == 0 && result == 2 && more < 3; ++more) {
        XQ next;
        if (record.readGame(next, 1) != 2) break;
    }
    if (kind != 0 || result == 0) return 0;

    record.setPath("back.icc");
    if (record.writeGame(game, 0) != 1) std::abort();
    GameRecordFile back("back.icc");
    XQ again;
    if (back.readGame(again, 0) != 2 || !sameMoves(game, again)) std::abort();
    return 0;
}
