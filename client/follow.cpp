// The screen link at run time; see follow.h.
#include "client/follow.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstdio>
#include <string>

#include "client/board_reading.h"
#include "client/capture.h"
#include "client/client_board_dialog.h"
#include "client/outside_window.h"
#include "client/send_move.h"

namespace client {

namespace {

constexpr double kWatchSeconds = 0.3;
// How long a clicked move may take to show before it counts as not taken
// (xboard animates it first), and how long a board no move explains is
// watched before that is said.
constexpr long kTakeMs = 4000;
// A click the board still does not show after this long is made again
// (at most kRetries times): a program busy with its window may drop one.
constexpr long kRetryMs = 1500;
constexpr int kRetries = 2;
constexpr long kUnexplainedMs = 5000;
// A covered or minimised board is brought back at most this often, so a
// user who puts another window on top for a moment is not fought.
constexpr long kRaiseEveryMs = 2000;

FollowHooks hooks;
BoardWatcher watcher;
bool clickPending = false;
long clickAt = 0;
int retriesLeft = 0;
long unexplainedSince = -1;
bool unexplainedSaid = false;
bool noWindowSaid = false;
bool coveredSaid = false;
long lastRaise = -kRaiseEveryMs;

long nowMs() {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void say(const char* text) {
    std::fprintf(stderr, "zorvak: %s", text);
    if (hooks.say) hooks.say(text);
}

std::string moveName(int from, int to) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%d-%c%d", 'A' + from % 9, from / 9, 'A' + to % 9, to / 9);
    return text;
}

void reportMiss(int from, int to, SendResult why) {
    char text[128];
    std::snprintf(text, sizeof text, "outside client: %s not played: %s\n",
                  moveName(from, to).c_str(), describe(why));
    say(text);
}

int outsideFlip() { return clientSettings().turned ? 0 : 1; }

void stopFollowing(const char* why) {
    clientSettings().follow = 0;
    watcher.reset();
    clickPending = false;
    refreshFollowBox();
    char text[128];
    std::snprintf(text, sizeof text, "%s; following stopped until Follow is pressed\n", why);
    say(text);
}

// The position before the game's last move, as a game of its own.
XQ beforeLastMove(const XQ& game) {
    XQ before(game);
    before.gotoEnd();
    before.stepBack();
    before.historyLength = before.ply;
    return before;
}

// Pictures until two in a row agree, for at most about a second and a half.
bool settledPicture(WindowId w, ClientCapture& picture) {
    const ClientSettings& s = clientSettings();
    ClientCapture previous;
    for (int i = 0; i < 10; ++i) {
        if (i) windowSystem().pause(150);
        if (!takePicture(w, picture)) return false;
        const BoardGrid grid = boardGrid(s, outsideFlip(), picture.offsetX, picture.offsetY);
        if (i && changedSquares(previous, picture, grid).none()) return true;
        previous = picture;
    }
    return false;
}

// The board still shows the position before our last move.
bool stillBefore(const ClientCapture& picture, const BoardGrid& grid) {
    return watcher.shows(picture, grid, beforeLastMove(*hooks.game));
}

void noteUnexplained(const BoardWatcher::Outcome& o, const ClientCapture& picture,
                     const BoardGrid& grid) {
    const long now = nowMs();
    if (clickPending && retriesLeft > 0 && now - clickAt > kRetryMs &&
        stillBefore(picture, grid)) {
        --retriesLeft;
        const XQ& g = *hooks.game;
        const MoveEntry& m = g.history[g.historyLength - 1];
        std::fprintf(stderr, "zorvak: outside client: %s not shown yet; clicked again\n",
                     moveName(m.from, m.to).c_str());
        sendMove(m.from, m.to, outsideFlip());
        clickAt = nowMs();
        return;
    }
    if (clickPending && now - clickAt > kTakeMs) {
        clickPending = false;
        const XQ& g = *hooks.game;
        const MoveEntry& m = g.history[g.historyLength - 1];
        reportMiss(m.from, m.to, SendResult::NotTaken);
        return;
    }
    if (clickPending) return;
    if (unexplainedSince < 0) unexplainedSince = now;
    if (unexplainedSaid || now - unexplainedSince < kUnexplainedMs) return;
    unexplainedSaid = true;
    std::string squares;
    for (int sq = 0; sq < 90; ++sq)
        if (o.changed[sq]) squares += " " + moveName(sq, sq).substr(0, 2);
    char text[128];
    std::snprintf(text, sizeof text, "outside board: %s change at%.60s; still watching\n",
                  o.kind == BoardWatcher::Outcome::Ambiguous ? "an ambiguous" : "no legal move's",
                  squares.c_str());
    say(text);
}

void settledOnReference() {
    unexplainedSince = -1;
    unexplainedSaid = false;
}

void tick(void*) {
    watchStep();
    Fl::repeat_timeout(kWatchSeconds, tick);
}

}  // namespace

void startScreenLink(FollowHooks h) {
    hooks = std::move(h);
    Fl::add_timeout(kWatchSeconds, tick);
}

void setFollowing(bool on) {
    clientSettings().follow = on ? 1 : 0;
    watcher.reset();
    clickPending = false;
    settledOnReference();
}

void watchStep() {
    const ClientSettings& s = clientSettings();
    if (!s.follow || !hooks.game) return;
    XQ& g = *hooks.game;
    if (g.ply != g.historyLength) return;  // the user looks at an earlier position
    const int side = g.historyLength & 1;
    const bool readTurn = side == s.readSide && (!hooks.canRead || hooks.canRead(side));
    if (watcher.anchored() && !readTurn) return;
    const WindowId w = findOutsideWindow();
    if (!w) {
        if (!noWindowSaid) {
            char text[128];
            std::snprintf(text, sizeof text, "outside board: no window titled \"%.60s\"\n",
                          s.targetTitle.c_str());
            say(text);
        }
        noWindowSaid = true;
        return;
    }
    noWindowSaid = false;
    if (!isUncovered(w, boardArea(s))) {
        const long now = nowMs();
        if (!coveredSaid) say("outside board: covered or minimised; bringing it to the front\n");
        coveredSaid = true;
        if (now - lastRaise >= kRaiseEveryMs) {
            lastRaise = now;
            windowSystem().bringToFront(w);
        }
        return;
    }
    coveredSaid = false;
    ClientCapture picture;
    if (!takePicture(w, picture)) return;
    const BoardGrid grid = boardGrid(s, outsideFlip(), picture.offsetX, picture.offsetY);
    const BoardWatcher::Outcome o = watcher.observe(picture, grid, g);
    switch (o.kind) {
        case BoardWatcher::Outcome::Unsettled:
            return;
        case BoardWatcher::Outcome::Settled:
            watcher.anchor(picture, g);
            settledOnReference();
            return;
        case BoardWatcher::Outcome::GameChanged:
            stopFollowing("our game is no longer the one on the outside board");
            return;
        case BoardWatcher::Outcome::Shows:
            // Our last click has come through (or the board just rests).
            watcher.anchor(picture, g);
            clickPending = false;
            settledOnReference();
            return;
        case BoardWatcher::Outcome::Moved: {
            const int from = o.move >> 8, to = o.move & 0xff;
            clickPending = false;
            settledOnReference();
            if (!hooks.enterMove || !hooks.enterMove(from, to)) {
                stopFollowing("the move read from the outside board was refused");
                return;
            }
            watcher.anchor(picture, g);
            return;
        }
        case BoardWatcher::Outcome::Ambiguous:
        case BoardWatcher::Outcome::Unexplained:
            noteUnexplained(o, picture, grid);
            return;
    }
}

int playOnOutsideClient(const XQ& game, MoveCode move) {
    const MoveEntry m{static_cast<unsigned char>(move >> 8), static_cast<unsigned char>(move & 0xff),
                      0};
    const ClientSettings& s = clientSettings();
    // The check needs the game with the move as its last one; without it
    // the move is only clicked.
    const bool isLast = game.historyLength > 0 &&
                        game.history[game.historyLength - 1].from == m.from &&
                        game.history[game.historyLength - 1].to == m.to;
    if (s.follow && isLast) {
        const WindowId w = findOutsideWindow();
        std::vector<PixelPoint> points = boardArea(s);
        const SendResult ready = w ? makeReady(w, points, 2000) : SendResult::NoWindow;
        if (ready != SendResult::Sent) {
            reportMiss(m.from, m.to, ready);
            return 0;
        }
        const XQ before = beforeLastMove(game);
        ClientCapture picture;
        bool agrees = false;
        if (!watcher.anchored()) {
            // Following has just begun: the board is taken to show our game.
            agrees = settledPicture(w, picture);
            if (agrees) watcher.anchor(picture, before);
        } else {
            // A move of the other side may still be drawn: a few pictures.
            for (int i = 0; i < 10 && !agrees; ++i) {
                if (i) windowSystem().pause(150);
                if (!takePicture(w, picture)) break;
                const BoardGrid grid =
                    boardGrid(s, outsideFlip(), picture.offsetX, picture.offsetY);
                agrees = watcher.shows(picture, grid, before);
            }
        }
        if (!agrees) {
            reportMiss(m.from, m.to, SendResult::Disagrees);
            stopFollowing("the outside board and our game disagree");
            return 0;
        }
    }
    const SendResult r = sendMove(m.from, m.to, outsideFlip());
    if (r != SendResult::Sent) {
        reportMiss(m.from, m.to, r);
        return 0;
    }
    clickPending = s.follow != 0;
    clickAt = nowMs();
    retriesLeft = kRetries;
    return 1;
}

}  // namespace client
