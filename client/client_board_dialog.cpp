// The outside client's setup dialog; see client_board_dialog.h.
#include "client/client_board_dialog.h"

#include <algorithm>
#include <cstdio>

#include "client/capture.h"
#include "client/client_settings.h"
#include "client/send_move.h"
#include "gui/big5.h"

namespace client {

unsigned scanWaitSeconds = 1;

namespace {

client_board_dialog* dialog = nullptr;

void list_cb(Fl_Widget*, void*) {
    const int line = dialog->window_list.value();
    if (line < 1 || line > static_cast<int>(dialog->titles.size())) return;
    std::string title = dialog->titles[line - 1];
    if (title.size() > static_cast<std::size_t>(kMaxTitleBytes)) title.resize(kMaxTitleBytes);
    clientSettings().targetTitle = title;
    openClientSetup();
    saveClientSettings();
}

void dnd_cb(Fl_Widget*, void*) {
    clientSettings().dragMode = dialog->dnd_box.value() ? 1 : 0;
    saveClientSettings();
}

}  // namespace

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
    : Fl_Window(500, 300, "client board setup"),
      picture(200, 0),
      window_list(0, 30, 200, 150),
      set_box(1, 3, 50, 10, "Set"),
      dnd_box(0, 16, 50, 10, "DnD") {
    end();
    // Window titles are shown as they are: no '@' formatting.
    window_list.format_char(0);
    window_list.column_char(0);
    window_list.callback(client::list_cb);
    dnd_box.callback(client::dnd_cb);
    client::loadClientSettings();
    // The box shows any nonzero drag mode as on; moves are dragged only at 1.
    dnd_box.value(client::clientSettings().dragMode != 0);
}

client_board_dialog::~client_board_dialog() {
    // The members die with this object; keep the group from deleting them.
    for (Fl_Widget* w :
         std::initializer_list<Fl_Widget*>{&picture, &window_list, &set_box, &dnd_box}) {
        remove(w);
    }
}

void client_board_dialog::rescan() {
    window_list.clear();
    titles.clear();
    const int captured = client::scanWindows(titles, client::scanWaitSeconds);
    for (const std::string& t : titles) window_list.add(big5_to_utf8(t.c_str()).c_str());
    if (captured) {
        const client::ClientCapture& c = client::clientCapture();
        resize(x(), y(), c.width + 200, std::max(c.height, 200));
        picture.resize(200, 0, c.width, c.height);
    }
    redraw();
    picture.redraw();
}
