// libFuzzer harness of the parent protocol's reader and interpreter: the
// input is what arrives on standard input, cut into reads of a size the
// first byte chooses, with the side controllers from the second.  Every
// line must come out fitting the line buffer and get exactly one two-line
// echo and one reply, as a parent counts on to keep in step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/protocol.h"
#include "position/xq.h"

namespace {

struct View final : ParentView {
    XQ xq;
    SideController ctl[2] = {SideController::GUI, SideController::GUI};
    bool ended = false;

    XQ& game() override { return xq; }
    SideController controller(int side) const override { return ctl[side]; }
    void setController(int side, SideController value) override { ctl[side] = value; }
    void redraw() override {}
    void endProgram(int) override { ended = true; }
};

std::size_t count(const char* text, std::size_t n, char c) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) k += text[i] == c;
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = 1 + data[0];
    View view;
    view.ctl[0] = static_cast<SideController>(data[1] % 3);
    view.ctl[1] = static_cast<SideController>(data[1] / 3 % 3);
    const char* input = reinterpret_cast<const char*>(data + 2);
    const std::size_t n = size - 2;

    static char echo[1 << 12];
    ParentLineReader reader;
    std::size_t lines = 0;
    auto run = [&](const ParentLine& line) {
        const std::size_t len = std::strlen(line.text);
        if (len == 0 || len > static_cast<std::size_t>(kParentLineBuffer) - 1) std::abort();
        if (count(line.text, len, '\n') > 1) std::abort();
        if (line.fault != LineFault::None && line.text[len - 1] != '\n') std::abort();
        std::FILE* out = fmemopen(echo, sizeof echo, "w");
        if (!out) std::abort();
        const char* reply = RunParentLine(line, view.xq.ply & 1, view, out);
        const long written = std::ftell(out);
        std::fclose(out);
        if (count(echo, static_cast<std::size_t>(written), '\n') != 2) std::abort();
        if (std::strncmp(echo, "ExecCmd ", 8) != 0) std::abort();
        if (!reply && !view.ended) std::abort();
        ++lines;
    };
    ParentLine line;
    for (std::size_t at = 0; at < n && !view.ended; at += readSize) {
        reader.feed(input + at, at + readSize < n ? readSize : n - at);
        while (!view.ended && reader.next(line, false)) run(line);
    }
    while (!view.ended && reader.next(line, true)) run(line);
    if (view.ended) return 0;
    // One reply per line sent: a line per line end, and a last one without.
    const std::size_t sent = count(input, n, '\n') + (n > 0 && input[n - 1] != '\n');
    if (lines != sent) std::abort();
    return 0;
}
