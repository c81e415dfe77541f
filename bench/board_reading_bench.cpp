// Reading the outside board: one settled picture of xboard's board read as
// a position (two captures compared), the position related to the game,
// and the board found in a picture of xboard's window.
#include <benchmark/benchmark.h>

#include <FL/Fl_PNG_Image.H>

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/board_locate.h"
#include "client/move_inference.h"
#include "client/position_reading.h"

namespace {

client::ClientCapture picture(const char* name) {
    const std::string path = std::string(ZORVAK_SOURCE_DIR) + "/tests/client/boards/" + name;
    Fl_PNG_Image png(path.c_str());
    client::ClientCapture c;
    if (png.w() <= 0 || png.d() < 3) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return c;
    }
    c.width = png.w(), c.height = png.h();
    const unsigned char* data = reinterpret_cast<const unsigned char*>(png.data()[0]);
    const int rowBytes = png.ld() ? png.ld() : png.w() * png.d();
    c.pixels.resize(static_cast<std::size_t>(c.width) * c.height * 3);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < 3; ++k)
                c.pixels[(static_cast<std::size_t>(y) * c.width + x) * 3 + k] = data[y * rowBytes + x * png.d() + k];
    return c;
}

// The points of xboard's window with 33-pixel pieces: a9 at (17, 91), the
// pitch 30.
client::BoardGrid windowGrid() {
    client::ClientSettings s;
    s.corner1X = 17, s.corner1Y = 91, s.corner2X = 257, s.corner2Y = 361;
    return client::boardGrid(s, 1, 0, 0);
}

void BM_ReadSettledPicture(benchmark::State& state) {
    const client::ClientCapture window = picture("window.png");
    client::PieceLooks looks;
    if (!looks.learn(window, windowGrid(), XQ().board)) state.SkipWithError("not learned");
    const client::ClientCapture second = window;
    for (auto _ : state) {
        const client::PositionRead r = client::readSettled(looks, window, second, windowGrid());
        benchmark::DoNotOptimize(r.look);
    }
}
BENCHMARK(BM_ReadSettledPicture)->Unit(benchmark::kMillisecond);

void BM_InferTwoPlies(benchmark::State& state) {
    XQ game, after;
    after.makeMove(25, 22, XQ::kValidate);
    after.makeMove(88, 69, XQ::kValidate);
    client::PositionRead r;
    for (int sq = 0; sq < 90; ++sq) r.look[sq] = client::lookOf(after.board[sq]), r.confidence[sq] = 1;
    r.unreadable.reset();
    client::InferenceRequest q;
    q.sideRead = -1;  // every legal reply of both sides is tried
    for (auto _ : state) benchmark::DoNotOptimize(client::inferMoves(game, r, q).kind);
}
BENCHMARK(BM_InferTwoPlies)->Unit(benchmark::kMillisecond);

// xboard's window as it is (275 x 378), and within a grey window of
// 1200 x 900.
void BM_LocateBoard(benchmark::State& state) {
    client::ClientCapture window = picture("window.png");
    if (state.range(0)) {
        client::ClientCapture large;
        large.width = 1200, large.height = 900;
        large.pixels.assign(static_cast<std::size_t>(large.width) * large.height * 3, 190);
        for (int y = 0; y < window.height; ++y)
            std::copy_n(&window.pixels[static_cast<std::size_t>(y) * window.width * 3], window.width * 3,
                        &large.pixels[(static_cast<std::size_t>(y + 300) * large.width + 500) * 3]);
        window = large;
    }
    for (auto _ : state) benchmark::DoNotOptimize(client::locateBoard(window, XQ().board, 1).found);
}
BENCHMARK(BM_LocateBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
