// The name a Save takes from the chooser: as typed, but for the extension
// of the format its filter stands for when the name has none.
#include "gui/file_chooser.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveName, TypedNameKeepsItsExtensionAndGetsTheFiltersOtherwise) {
    const struct {
        const char* typed;
        int filter;
        const char* saved;
    } cases[] = {
        {"/w/game", kFilterGameRecords, "/w/game.icc"},  // the records' own format
        {"/w/game", kFilterIcc, "/w/game.icc"},
        {"/w/game", kFilterPgn, "/w/game.pgn"},  // the PGN filter: a PGN file
        {"/w/game", kFilterAll, "/w/game.icc"},
        {"/w/game.pgn", kFilterIcc, "/w/game.pgn"},  // an extension typed is kept
        {"/w/game.icc", kFilterPgn, "/w/game.icc"},
        {"/w/game.txt", kFilterPgn, "/w/game.txt"},
        {"/w.d/game", kFilterPgn, "/w.d/game.pgn"},  // a dot in a folder's name is no extension
        {"/w/", kFilterPgn, "/w/"},                  // a folder names no file
        {"/w/Spiel 1 \xe6\xa3\x8b", kFilterPgn, "/w/Spiel 1 \xe6\xa3\x8b.pgn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(save_name_for(ChosenFile{c.typed, c.filter}), c.saved);
    }
}

}  // namespace
