// The game-info dialog (Edit/Game info): the event, site, round, the two
// sides' names and the date of the game shown, kept in the window's game
// record (the names, site and date as its headers, the event and round as
// its PGN tags) and so written to a saved PGN and read back from an opened
// one.  A name left empty on the engine's side is saved as the engine's.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "records/game_record.h"

class XQControl;

// One field of the dialog and where the record keeps it.
struct GameInfoField {
    const char* big5Label;
    int header;          // a GameRecordFile header index, or -1
    const char* pgnTag;  // the PGN tag kept when header is -1
};
extern const GameInfoField kGameInfoFields[6];

// The fields' values (Big5) as the record holds them, in kGameInfoFields
// order.
std::vector<std::string> game_info_of(const GameRecordFile& record);
// Puts entered values (UTF-8, in that order) into the record; "" when done,
// otherwise why not (a value Big5 cannot hold, one too long, a date not in
// the PGN form YYYY.MM.DD), and then the record is left as it was.
std::string set_game_info(GameRecordFile& record, const std::vector<std::string>& utf8);

// Adds Edit/Game info to the window's menu.
void add_game_info_menu(XQControl& window);
void game_info_command(XQControl& window);
