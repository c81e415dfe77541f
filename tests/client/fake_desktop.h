// A desktop for the outside client's tests: windows with titles, places,
// a stacking order and one colour each, behind both window-system
// interfaces.  It records what the code under test asks of it.  The id of
// wins[i] is i + 1: 0 is no window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/capture.h"
#include "client/window_system.h"

struct FakeEvent {
    int flags, x, y;
    bool operator==(const FakeEvent& o) const {
        return flags == o.flags && x == o.x && y == o.y;
    }
};

struct FakeDesktop : client::WindowSystem, client::ScreenCapture {
    struct Win {
        std::string title;
        bool visible = true;
        client::WindowRect frame, client;
        std::uint32_t colour = 0;  // every pixel of the window
        bool copyable = true;
        bool minimised = false;
        bool gone = false;
        // A window the window manager will not raise or restore.
        bool stuck = false;
    };
    std::vector<Win> wins;
    // Topmost first; windows not in it lie below all that are.
    std::vector<client::WindowId> stack;
    std::vector<client::WindowId> raised, captured;
    std::vector<client::WindowRect> asked;  // what each capture was asked to copy
    std::vector<FakeEvent> events;
    int paused = 0;  // milliseconds asked for

    Win& at(client::WindowId w) { return wins[w - 1]; }

    // Adds a window whose client area is its frame; returns its id.
    client::WindowId add(std::string title, client::WindowRect frame, bool visible = true) {
        Win w;
        w.title = std::move(title);
        w.visible = visible;
        w.frame = w.client = frame;
        wins.push_back(w);
        return wins.size();
    }

    std::vector<client::WindowId> topLevelWindows() override {
        std::vector<client::WindowId> ids;
        for (size_t i = 0; i < wins.size(); ++i)
            if (!wins[i].gone) ids.push_back(i + 1);
        return ids;
    }
    bool isVisible(client::WindowId w) override {
        return !at(w).gone && at(w).visible && !at(w).minimised;
    }
    bool isMinimised(client::WindowId w) override { return !at(w).gone && at(w).minimised; }
    std::string title(client::WindowId w) override { return at(w).title; }
    client::WindowRect frameRect(client::WindowId w) override { return at(w).frame; }
    client::WindowRect clientRect(client::WindowId w) override { return at(w).client; }
    void bringToFront(client::WindowId w) override {
        raised.push_back(w);
        if (at(w).stuck || at(w).gone) return;
        at(w).minimised = false;
        stack.erase(std::remove(stack.begin(), stack.end(), w), stack.end());
        stack.insert(stack.begin(), w);
    }
    bool exists(client::WindowId w) override { return w >= 1 && w <= wins.size() && !at(w).gone; }
    // Topmost first: the stack, then the others in their order.
    std::vector<client::WindowId> stackingOrder() const {
        std::vector<client::WindowId> order = stack;
        for (size_t i = 1; i <= wins.size(); ++i)
            if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
        return order;
    }
    client::WindowId windowAt(int x, int y) override {
        for (client::WindowId w : stackingOrder()) {
            const client::WindowRect& f = at(w).frame;
            if (isVisible(w) && x >= f.left && x < f.right && y >= f.top && y < f.bottom) return w;
        }
        return 0;
    }
    std::vector<client::WindowRect> windowsAbove(client::WindowId w) override {
        std::vector<client::WindowRect> above;
        for (client::WindowId v : stackingOrder()) {
            if (v == w) break;
            if (isVisible(v)) above.push_back(at(v).frame);
        }
        return above;
    }
    void pause(int ms) override { paused += ms; }
    void screenSize(int& w, int& h) override { w = 1024, h = 768; }
    void mouseEvent(int f, int x, int y) override { events.push_back({f, x, y}); }
    bool captureClient(client::WindowId w, const client::WindowRect& r,
                       std::vector<std::uint32_t>& colours) override {
        captured.push_back(w);
        asked.push_back(r);
        // What the screen cannot show, it cannot copy either.
        if (!at(w).copyable || r.left < 0 || r.top < 0 || r.right > 1024 || r.bottom > 768)
            return false;
        colours.assign(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top), at(w).colour);
        // The top-left pixel tells the row order apart.
        if (!colours.empty()) colours[0] = 0x00010203;
        return true;
    }
};
