// libFuzzer harness of "client.sav": the input is the file.  Whatever it
// holds, the settings read keep a title of one line and corners within the
// screen range; saved and read again they come back the same, in two lines;
// and the move clicks computed from them stay within int arithmetic (the
// sanitizer stops at any overflow).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/client_settings.h"
#include "client/outside_window.h"
#include "client/send_move.h"
#include "client/window_system.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

struct OneWindow final : client::WindowSystem {
    std::vector<client::WindowId> topLevelWindows() override { return {1}; }
    bool isVisible(client::WindowId) override { return true; }
    std::string title(client::WindowId) override { return client::clientSettings().targetTitle; }
    client::WindowRect frameRect(client::WindowId) override { return {-32768, -32768, 32767, 32767}; }
    client::WindowRect clientRect(client::WindowId w) override { return frameRect(w); }
    void bringToFront(client::WindowId) override {}
    bool isMinimised(client::WindowId) override { return false; }
    bool exists(client::WindowId w) override { return w == 1; }
    client::WindowId windowAt(int, int) override { return 1; }
    void pause(int) override {}
    void screenSize(int& w, int& h) override { w = 1, h = 1; }
    void mouseEvent(int, int, int) override {}
};

bool same(const client::ClientSettings& a, const client::ClientSettings& b) {
    return a.targetTitle == b.targetTitle && a.corner1X == b.corner1X &&
           a.corner1Y == b.corner1Y && a.corner2X == b.corner2X && a.corner2Y == b.corner2Y &&
           a.dragMode == b.dragMode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzScratch scratch;
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    const InScratch inside(scratch);
    FuzzScratch::write("client.sav", data, size);

    client::ClientSettings& s = client::clientSettings();
    s = {};
    client::loadClientSettings("client.sav", quiet);
    if (s.targetTitle.size() > static_cast<std::size_t>(client::kMaxTitleBytes)) std::abort();
    for (char c : s.targetTitle)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    for (int v : {s.corner1X, s.corner1Y, s.corner2X, s.corner2Y})
        if (v < -client::kMaxScreenCoordinate || v > client::kMaxScreenCoordinate) std::abort();

    const client::ClientSettings read = s;
    if (client::saveClientSettings("again.sav") != 1) std::abort();
    s = {};
    if (client::loadClientSettings("again.sav", quiet) != 1 || !same(s, read)) std::abort();

    for (int flip = 0; flip < 2; ++flip)
        for (int sq = 0; sq < 90; ++sq) client::boardPointPixel(sq, flip, s);
    static OneWindow desktop;
    client::setWindowSystem(&desktop);
    client::useWindow(0);
    for (int sq = 0; sq < 90; sq += 11) client::sendMove(sq, 89 - sq, sq & 1, quiet);
    client::setWindowSystem(nullptr);
    return 0;
}
