// The engine choice's menu items; see engine_menu.h.
#include "play/engine_menu.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/full_search.h"
#include "engine/search_styles.h"
#include "gui/message.h"
#include "play/engine_choice.h"

namespace {

constexpr const char kStyleMenu[] = "&Zorvak/&Style/";
constexpr const char kLevelMenu[] = "&Zorvak/&Level/";
// The items straight under Style and Level choose for both sides; these
// submenus for one.
const char* const kSideMenus[2] = {"&Red/", "&Black/"};
constexpr int kBothSides = 2;

// One side's search as the pane says it: the level only means something to
// the full search.
std::string search_words(const EngineSettings& s) {
    if (s.style == "classic") return "the classic search";
    return "the " + s.style + " search, level " + std::to_string(s.level);
}

void say_choice(const EngineChoice& choice) {
    const EngineSettings& red = choice.side[0];
    if (choice.alike() && red.style == "classic")
        show_message("Zorvak plays the classic search (depth and time settings).\n");
    else if (choice.alike())
        show_message("Zorvak plays %s.\n", search_words(red).c_str());
    else
        show_message("Zorvak plays red with %s, black with %s.\n", search_words(red).c_str(),
                     search_words(choice.side[1]).c_str());
}

void keep_choice() {
    const std::string why = engine_settings::writeEngineSettings(windowEngineChoice());
    if (why.empty()) return;
    std::fprintf(stderr, "zorvak: the engine choice could not be kept in %s: %s\n",
                 engine_settings::kEngineSettingsFile, why.c_str());
    show_message("The engine choice could not be kept in %s.\n",
                 engine_settings::kEngineSettingsFile);
}

// "classic" is shown "&Classic".
std::string style_label(const std::string& style) {
    std::string label = "&" + style;
    label[1] = static_cast<char>(label[1] - 'a' + 'A');
    return label;
}

// The menu of the sides an item chooses for (0 red, 1 black, kBothSides).
std::string sides_menu(const char* menu, int sides) {
    return std::string(menu) + (sides == kBothSides ? "" : kSideMenus[sides]);
}

void mark(Fl_Menu_Bar& menu, const std::string& path, bool chosen) {
    const Fl_Menu_Item* found = menu.find_item(path.c_str());
    if (!found) return;
    Fl_Menu_Item* item = const_cast<Fl_Menu_Item*>(found);
    if (chosen)
        item->set();
    else
        item->clear();
}

// Each side's submenus mark its choice; the items for both sides mark it
// only while the two sides are alike.
void mark_choice(Fl_Menu_Bar& menu) {
    const EngineChoice& choice = windowEngineChoice();
    const std::vector<std::string> styles = searchStyleNames();
    for (int sides = 0; sides <= kBothSides; ++sides) {
        const bool shown = sides != kBothSides || choice.alike();
        const EngineSettings& s = choice.side[sides == kBothSides ? 0 : sides];
        for (const std::string& style : styles)
            mark(menu, sides_menu(kStyleMenu, sides) + style_label(style),
                 shown && style == s.style);
        for (int level = kFullLowestLevel; level <= kFullTopLevel; ++level)
            mark(menu, sides_menu(kLevelMenu, sides) + std::to_string(level),
                 shown && level == s.level);
    }
    menu.redraw();
}

// The items' user data: the sides chosen for, times 256, plus the style's
// index or the level.
std::size_t item_data(int sides, std::size_t value) {
    return static_cast<std::size_t>(sides) * 256 + value;
}

void choose(Fl_Widget* w, void* data, void (*set)(EngineSettings&, std::size_t)) {
    const std::size_t d = reinterpret_cast<std::size_t>(data);
    const int sides = static_cast<int>(d / 256);
    EngineChoice& choice = windowEngineChoice();
    const EngineChoice before = choice;
    for (int side = 0; side < 2; ++side)
        if (sides == kBothSides || sides == side) set(choice.side[side], d % 256);
    mark_choice(*static_cast<Fl_Menu_Bar*>(w));
    if (choice == before) return;
    keep_choice();
    say_choice(choice);
}

void style_cb(Fl_Widget* w, void* data) {
    choose(w, data, [](EngineSettings& s, std::size_t index) {
        s.style = searchStyleNames()[index];
    });
}

void level_cb(Fl_Widget* w, void* data) {
    choose(w, data, [](EngineSettings& s, std::size_t level) { s.level = static_cast<int>(level); });
}

void add_item(Fl_Menu_Bar& menu, const std::string& path, Fl_Callback* cb, std::size_t data,
              bool divider) {
    menu.add(path.c_str(), 0, cb, reinterpret_cast<void*>(data),
             FL_MENU_RADIO | (divider ? FL_MENU_DIVIDER : 0));
}

}  // namespace

void start_engine_choice(Fl_Menu_Bar& menu) {
    EngineChoice& choice = windowEngineChoice();
    choice = engine_settings::readEngineSettings();
    const std::vector<std::string> styles = searchStyleNames();
    for (int sides : {kBothSides, 0, 1}) {
        for (std::size_t i = 0; i < styles.size(); ++i)
            add_item(menu, sides_menu(kStyleMenu, sides) + style_label(styles[i]), style_cb,
                     item_data(sides, i), sides == kBothSides && i + 1 == styles.size());
        for (int level = kFullLowestLevel; level <= kFullTopLevel; ++level)
            add_item(menu, sides_menu(kLevelMenu, sides) + std::to_string(level), level_cb,
                     item_data(sides, static_cast<std::size_t>(level)),
                     sides == kBothSides && level == kFullTopLevel);
    }
    mark_choice(menu);
    if (choice != EngineChoice()) say_choice(choice);
}
