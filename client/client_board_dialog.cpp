// The outside client's setup dialog; see client_board_dialog.h.
#include "client/client_board_dialog.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>

#include "client/capture.h"
#include "client/client_settings.h"
#include "client/follow.h"
#include "client/outside_window.h"
#include "client/send_move.h"
#include "records/text_encoding.h"

namespace client {

unsigned scanWaitSeconds = 1;

namespace {

client_board_dialog* dialog = nullptr;

constexpr int kLeft = 200;  // width of the column left of the picture
constexpr int kMinHeight = 330;

void list_cb(Fl_Widget*, void*) {
    const int line = dialog->window_list.value();
    if (line < 1 || line > static_cast<int>(dialog->titles.size())) return;
    std::string title = dialog->titles[line - 1];
    if (title.size() > static_cast<std::size_t>(kMaxTitleBytes)) title.resize(kMaxTitleBytes);
    clientSettings().targetTitle = title;
    useWindow(dialog->ids[line - 1]);
    openClientSetup();
    saveClientSettings();
}

void dnd_cb(Fl_Widget*, void*) {
    clientSettings().dragMode = dialog->dnd_box.value() ? 1 : 0;
    saveClientSettings();
}

// Any change to what is read starts following afresh from our game.
void reading_cb(Fl_Widget*, void*) {
    ClientSettings& s = clientSettings();
    s.readSide = dialog->side_choice.value() == 1 ? 1 : 0;
    s.turned = dialog->turned_box.value() ? 1 : 0;
    setFollowing(dialog->follow_box.value() != 0);
    saveClientSettings();
}

// Our own windows are no outside client.
std::vector<WindowId> ownWindows() {
    std::vector<WindowId> own;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown()) own.push_back(static_cast<WindowId>(fl_xid(w)));
    return own;
}

}  // namespace

void refreshFollowBox() {
    if (dialog) dialog->show_settings();
}

void openClientSetup() {
    std::printf("test\n");
    if (!dialog) dialog = new client_board_dialog();
    dialog->rescan();
    dialog->show();
    std::printf("exit test");
    std::fflush(stdout);
}

}  // namespace client

client_board_dialog::client_board_dialog()
    : Fl_Window(500, client::kMinHeight, "client board setup"),
      picture(client::kLeft, 0),
      window_list(0, 78, client::kLeft, 150),
      set_box(2, 2, 96, 24, "Set"),
      dnd_box(100, 2, 96, 24, "DnD"),
      follow_box(2, 26, 96, 24, "Follow"),
      turned_box(100, 26, 96, 24, "Turned"),
      side_choice(60, 52, 136, 24, "Reads"),
      help(2, 232, client::kLeft - 4, 96,
           "Choose the other program's window in the list. Turn on Set and click two "
           "opposite corner points of its board in the picture. Follow reads the chosen "
           "side's moves from that board.") {
    end();
    // Window titles are shown as they are: no '@' formatting.
    window_list.format_char(0);
    window_list.column_char(0);
    window_list.callback(client::list_cb);
    dnd_box.callback(client::dnd_cb);
    side_choice.add("red");
    side_choice.add("black");
    for (Fl_Widget* w : std::initializer_list<Fl_Widget*>{&follow_box, &turned_box, &side_choice})
        w->callback(client::reading_cb);
    help.align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
    help.labelsize(12);
    // Corners can be picked only on the picture of a chosen window.
    set_box.deactivate();
    // The box shows any nonzero drag mode as on; moves are dragged only at 1.
    dnd_box.value(client::clientSettings().dragMode != 0);
    show_settings();
}

client_board_dialog::~client_board_dialog() {
    // The members die with this object; keep the group from deleting them.
    for (Fl_Widget* w : std::initializer_list<Fl_Widget*>{
             &picture, &window_list, &set_box, &dnd_box, &follow_box, &turned_box, &side_choice,
             &help}) {
        remove(w);
    }
}

void client_board_dialog::show_settings() {
    const client::ClientSettings& s = client::clientSettings();
    follow_box.value(s.follow != 0);
    turned_box.value(s.turned != 0);
    side_choice.value(s.readSide ? 1 : 0);
}

void client_board_dialog::rescan() {
    window_list.clear();
    titles.clear();
    ids.clear();
    const int captured = client::scanWindows(titles, client::scanWaitSeconds, stdout, &ids,
                                             client::ownWindows());
    for (const std::string& t : titles) window_list.add(utf8FromBig5(t).c_str());
    if (captured) {
        const client::ClientCapture& c = client::clientCapture();
        resize(x(), y(), c.width + client::kLeft, std::max(c.height, client::kMinHeight));
        picture.resize(client::kLeft, 0, c.width, c.height);
        set_box.activate();
    }
    redraw();
    picture.redraw();
}
