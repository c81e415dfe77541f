// The backend selection and the backend that finds no windows: on a machine
// without a usable window system the outside client simply never appears.
#include "client/window_system.h"

namespace client {
namespace {

class NoWindows final : public WindowSystem {
public:
    std::vector<WindowId> topLevelWindows() override { return {}; }
    bool isVisible(WindowId) override { return false; }
    std::string title(WindowId) override { return {}; }
    WindowRect frameRect(WindowId) override { return {}; }
    WindowRect clientRect(WindowId) override { return {}; }
    void bringToFront(WindowId) override {}
    bool isMinimised(WindowId) override { return false; }
    bool exists(WindowId) override { return false; }
    WindowId windowAt(int, int) override { return 0; }
    void pause(int) override {}
    void screenSize(int& width, int& height) override { width = height = 1; }
    void mouseEvent(int, int, int) override {}
};

NoWindows noWindows;
WindowSystem* current = &noWindows;

}  // namespace

std::string cleanTitle(std::string title) {
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return title;
}

WindowSystem& windowSystem() { return *current; }
void setWindowSystem(WindowSystem* backend) { current = backend ? backend : &noWindows; }

}  // namespace client
