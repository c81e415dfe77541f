// The engine choice's menu items; see engine_menu.h.
#include "play/engine_menu.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <cstdio>
#include <string>

#include "engine/full_search.h"
#include "engine/search_styles.h"
#include "gui/message.h"
#include "play/engine_choice.h"

namespace {

constexpr const char kStyleMenu[] = "&Zorvak/&Style/";
constexpr const char kLevelMenu[] = "&Zorvak/&Level/";

// The pane's word on what plays: the level only means something to the full
// search.
void say_choice(const EngineSettings& choice) {
    if (choice.style == "classic")
        show_message("Zorvak plays the classic search (depth and time settings).\n");
    else
        show_message("Zorvak plays the %s search, level %d.\n", choice.style.c_str(),
                     choice.level);
}

void keep_choice() {
    const std::string why = engine_settings::writeEngineSettings(windowEngineChoice());
    if (why.empty()) return;
    std::fprintf(stderr, "zorvak: the engine choice could not be kept in %s: %s\n",
                 engine_settings::kEngineSettingsFile, why.c_str());
    show_message("The engine choice could not be kept in %s.\n",
                 engine_settings::kEngineSettingsFile);
}

// The items' user data: the style's index, or the level.
void style_cb(Fl_Widget*, void* data) {
    const std::string style = searchStyleNames()[reinterpret_cast<std::size_t>(data)];
    if (style == windowEngineChoice().style) return;
    windowEngineChoice().style = style;
    keep_choice();
    say_choice(windowEngineChoice());
}

void level_cb(Fl_Widget*, void* data) {
    const int level = static_cast<int>(reinterpret_cast<std::size_t>(data));
    if (level == windowEngineChoice().level) return;
    windowEngineChoice().level = level;
    keep_choice();
    say_choice(windowEngineChoice());
}

// "classic" is shown "&Classic".
std::string style_label(const std::string& style) {
    std::string label = "&" + style;
    label[1] = static_cast<char>(label[1] - 'a' + 'A');
    return label;
}

void add_item(Fl_Menu_Bar& menu, const std::string& path, Fl_Callback* cb, std::size_t data,
              bool chosen) {
    const int at = menu.add(path.c_str(), 0, cb, reinterpret_cast<void*>(data), FL_MENU_RADIO);
    if (chosen) const_cast<Fl_Menu_Item*>(menu.menu())[at].setonly();
}

}  // namespace

void start_engine_choice(Fl_Menu_Bar& menu) {
    EngineSettings& choice = windowEngineChoice();
    choice = engine_settings::readEngineSettings();
    const std::vector<std::string> styles = searchStyleNames();
    for (std::size_t i = 0; i < styles.size(); ++i)
        add_item(menu, kStyleMenu + style_label(styles[i]), style_cb, i, styles[i] == choice.style);
    for (int level = kFullLowestLevel; level <= kFullTopLevel; ++level)
        add_item(menu, kLevelMenu + std::to_string(level), level_cb,
                 static_cast<std::size_t>(level), level == choice.level);
    if (choice != EngineSettings()) say_choice(choice);
}
