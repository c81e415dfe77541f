// The game-info dialog; see game_info_dialog.h.
#include "gui/game_info_dialog.h"

#include <cctype>
#include <cstring>

#include "gui/big5.h"
#include "gui/clock_texts.h"
#include "gui/form_dialog.h"
#include "gui/message.h"
#include "gui/xq_control.h"
#include "records/text_encoding.h"

const GameInfoField kGameInfoFields[6] = {
    {clock_big5::kEventField, -1, "Event"},
    {clock_big5::kSiteField, GameRecordFile::kPlace, nullptr},
    {clock_big5::kRoundField, -1, "Round"},
    {clock_big5::kRedField, GameRecordFile::kRed, nullptr},
    {clock_big5::kBlackField, GameRecordFile::kBlack, nullptr},
    {clock_big5::kDateField, GameRecordFile::kDate, nullptr},
};

namespace {

constexpr int kFieldCount = 6;

// PGN's date: YYYY.MM.DD, a part not known as question marks.
bool pgn_date(const std::string& d) {
    if (d.size() != 10 || d[4] != '.' || d[7] != '.') return false;
    for (std::size_t i = 0; i < d.size(); ++i)
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(d[i])) && d[i] != '?')
            return false;
    return true;
}

std::string trimmed(const std::string& t) {
    const std::size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
    return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

void game_info_cb(Fl_Widget*, void* data) { game_info_command(*static_cast<XQControl*>(data)); }

}  // namespace

std::vector<std::string> game_info_of(const GameRecordFile& record) {
    std::vector<std::string> values;
    for (const GameInfoField& f : kGameInfoFields)
        values.push_back(f.header >= 0 ? record.header(f.header) : record.pgnTag(f.pgnTag));
    return values;
}

std::string set_game_info(GameRecordFile& record, const std::vector<std::string>& utf8) {
    if (utf8.size() != kFieldCount) return "not every field was given";
    std::vector<std::string> big5;
    for (int i = 0; i < kFieldCount; ++i) {
        const std::string value = trimmed(utf8[static_cast<std::size_t>(i)]);
        const std::string name = big5_to_utf8(kGameInfoFields[i].big5Label);
        int lost = 0;
        std::string b = big5FromUtf8(value, &lost);
        if (lost > 0) return name + ": holds characters the game record cannot keep";
        if (b.size() >= GameRecordFile::kHeaderSize) return name + ": longer than 255 bytes";
        if (b.find_first_of("\r\n") != std::string::npos) return name + ": holds a line end";
        if (kGameInfoFields[i].header == GameRecordFile::kDate && !b.empty() && !pgn_date(b))
            return name + ": not a date such as 2027.01.02 (? for a part not known)";
        big5.push_back(b);
    }
    for (int i = 0; i < kFieldCount; ++i) {
        const GameInfoField& f = kGameInfoFields[i];
        const std::string& value = big5[static_cast<std::size_t>(i)];
        if (f.header >= 0) {
            std::strncpy(record.headers[f.header], value.c_str(), GameRecordFile::kHeaderSize - 1);
            record.headers[f.header][GameRecordFile::kHeaderSize - 1] = '\0';
        } else {
            record.setPgnTag(f.pgnTag, value);
        }
    }
    return "";
}

void add_game_info_menu(XQControl& window) {
    window.menu_bar.add("&Edit/Game &info\xe2\x80\xa6", 0, game_info_cb, &window);
}

void game_info_command(XQControl& window) {
    const std::vector<std::string> values = game_info_of(window.record_file);
    std::vector<FormField> fields(kFieldCount);
    for (int i = 0; i < kFieldCount; ++i) {
        FormField& f = fields[static_cast<std::size_t>(i)];
        f.label = big5_to_utf8(kGameInfoFields[i].big5Label);
        f.value = big5_to_utf8(values[static_cast<std::size_t>(i)].c_str());
    }
    fields[3].tip = fields[4].tip =
        "A person's name; left empty, the side Zorvak plays is saved as Zorvak's";
    fields[5].tip = "YYYY.MM.DD; left empty, a save writes the day of the save";
    const bool taken = ask_form(big5_to_utf8(clock_big5::kGameInfoTitle), fields,
                                [&window](const std::vector<FormField>& entered) {
                                    // Checked on a copy: a refused entry changes nothing.
                                    std::vector<std::string> utf8;
                                    for (const FormField& f : entered) utf8.push_back(f.value);
                                    GameRecordFile scratch;
                                    return set_game_info(scratch, utf8);
                                });
    if (!taken) return;
    std::vector<std::string> utf8;
    for (const FormField& f : fields) utf8.push_back(f.value);
    set_game_info(window.record_file, utf8);
    show_message("Game info set\n");
}
