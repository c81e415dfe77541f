// The screen link at run time; see follow.h.
#include "client/follow.h"
#include "client/follow_state.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "client/board_locate.h"
#include "client/board_reading.h"
#include "client/capture.h"
#include "client/client_board_dialog.h"
#include "client/client_settings.h"
#include "client/move_inference.h"
#include "client/outside_window.h"
#include "client/position_reading.h"
#include "client/send_move.h"
#include "gui/message.h"
#include "gui/play_hooks.h"
#include "gui/xq_control.h"
#include "position/fen.h"
#include "position/legal.h"
#include "position/setup_check.h"

namespace client {

namespace detail {

FollowHooks hooks;
PieceLooks looks;
MoveCode sent = 0;
SquareSet untold;
bool undecidedSaid = false;
bool learnFromGame = false;
long learnFailedSince = -1;
long knownFailedSince = -1;
long restSince = -1;

long nowMs() {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void say(const std::string& text) {
    std::fprintf(stderr, "zorvak: %s", text.c_str());
    // A long report (a reason, points) goes in as several messages.
    if (hooks.say)
        for (const std::string& piece : message_pieces(text)) hooks.say(piece.c_str());
}

}  // namespace detail

using namespace detail;

namespace {

// The watch looks this often.  Each picture is read with the one before
// it, and a move is taken when two readings in a row show it (three
// pictures agree), so a reply that has come to rest is taken within about
// three watch steps.  A check before a click takes two pictures kSettleMs
// apart.
constexpr double kWatchSeconds = 0.1;
constexpr int kSettleMs = 40;
// A clicked move the board still does not show after this long is checked
// once more and clicked again, once: a program busy with its window may
// drop a click.  After as long again it is reported not taken.
constexpr long kTakeMs = 3000;
// A board that no allowed sequence explains is watched this long before
// that is said, and before it is looked for elsewhere in the window.
constexpr long kUnexplainedMs = 2500;
constexpr long kRelocateMs = 1000;
// A covered or minimised board is brought back at most this often, so a
// user who puts another window on top for a moment is not fought.
constexpr long kRaiseEveryMs = 2000;
// Before a click: how long an unsettled or unreadable board is read again
// (a board found again there has its looks learned within it).
constexpr long kCheckMs = 2000;

// When our move `sent` was clicked, and whether it was clicked again.
long sentAt = 0;
bool clickedAgain = false;
bool notTakenSaid = false;
// An engine move not clicked because the board did not show our game: it
// is clicked once the board does.
MoveCode unsent = 0;
// Since Follow was turned on, no reading has yet agreed with our game.
bool fresh = true;
bool offered = false;
// The game as it stood at the last reading that agreed with it.
XQ agreed;
bool hasAgreed = false;
long unexplainedSince = -1;
bool unexplainedSaid = false;
bool relocated = false;
// How often the looks were learned again for the board now unexplained.
int relearns = 0;
constexpr int kRelearns = 2;
bool noWindowSaid = false;
bool coveredSaid = false;
long lastRaise = -kRaiseEveryMs;
// The watch's reading before this one, and the position it read.
Inference lastReading;
PositionRead lastRead;
// A question box is open: the watch waits for it.
bool asking = false;

}  // namespace

void detail::stopFollowing(const std::string& why) {
    clientSettings().follow = 0;
    sent = unsent = 0;
    refreshFollowBox();
    say(why + "; following stopped until Follow is pressed\n");
}

namespace {


std::string moveName(MoveCode m) {
    char text[16];
    const int from = moveFrom(m), to = moveTo(m);
    std::snprintf(text, sizeof text, "%c%d-%c%d", 'A' + from % 9, from / 9, 'A' + to % 9, to / 9);
    return text;
}

void reportMiss(MoveCode m, SendResult why) {
    say("outside client: " + moveName(m) + " not played: " + describe(why) + "\n");
}

int outsideFlip() { return clientSettings().turned ? 0 : 1; }

void forgetUnexplained() {
    unexplainedSince = -1;
    unexplainedSaid = false;
    relocated = false;
    relearns = 0;
}

// The game without its last move, which is ours and may not be on the
// board yet.
XQ beforeLastMove(const XQ& game) {
    XQ before(game);
    before.gotoEnd();
    before.stepBack();
    before.historyLength = before.ply;
    return before;
}

// The position the board must show before anything more is read: our
// game, or our game before the move we clicked last.
XQ expectedShown() {
    return sent || unsent ? beforeLastMove(*hooks.game) : XQ(*hooks.game);
}

bool isContinuation(const XQ& later, const XQ& earlier) {
    if (later.historyLength < earlier.historyLength) return false;
    for (int i = 0; i < earlier.historyLength; ++i)
        if (moveCode(later.history[i]) != moveCode(earlier.history[i])) return false;
    return true;
}



// The watch's last picture, the first of the next reading's two.
ClientCapture lastPicture;
WindowId lastPictureOf = 0;

// Reads seen.picture, with `first` taken a moment before it.
bool readPair(const ClientCapture& first, const XQ& shown, Seen& seen) {
    if (first.width != seen.picture.width || first.height != seen.picture.height) return false;
    const ClientSettings& s = clientSettings();
    seen.grid = boardGrid(s, outsideFlip(), seen.picture.offsetX, seen.picture.offsetY);
    if (!looks.learned() &&
        !learnAgain(seen.picture, seen.grid, shown, changedSquares(first, seen.picture, seen.grid)))
        return false;
    seen.read = readSettled(looks, first, seen.picture, seen.grid);
    for (int sq = 0; sq < 90; ++sq) {
        if (!untold[sq]) continue;
        seen.read.look[sq] = kUnreadable;
        seen.read.confidence[sq] = 0;
        seen.read.unreadable[sq] = true;
    }
    // A kind our game shows that the looks do not know (all its pieces were
    // hidden or being drawn when they were learned) would leave its points
    // unread for good: the looks are learned again from the next settled
    // picture.  Not while kinds were left untold on purpose.
    if (!fresh && untold.none()) {
        for (int sq = 0; sq < 90; ++sq) {
            if (shown.board[sq] && !looks.knows(lookOf(shown.board[sq]))) {
                looks.clear();
                break;
            }
        }
    }
    return true;
}

// Two pictures of w a moment apart, read.
bool readBoard(WindowId w, const XQ& shown, Seen& seen) {
    ClientCapture first;
    if (!takePicture(w, first)) return false;
    windowSystem().pause(kSettleMs);
    return takePicture(w, seen.picture) && readPair(first, shown, seen);
}

// Whether the board of window w shows `shown` as it stands.
bool boardShows(WindowId w, const XQ& shown) {
    if (!looks.learned()) return false;
    Seen seen;
    if (!readBoard(w, shown, seen)) return false;
    InferenceRequest q;
    q.maxPlies = 0;
    return inferMoves(shown, seen.read, q).kind == Inference::Equal;
}

// The points the marks of the moves may cover (a move arrow across them).
SquareSet marksOf(std::initializer_list<MoveCode> moves) {
    SquareSet marks;
    for (MoveCode m : moves)
        if (m && moveFrom(m) < 90 && moveTo(m) < 90) marks |= moveMarks(moveFrom(m), moveTo(m));
    return marks;
}

// An inference the few unreadable points of which lie under the marks of
// the moves it explains (or of the last move before them) counts as if
// they had been read: one sequence explains all the rest.
Inference tolerateMarks(Inference inf, const XQ& shown) {
    if (inf.kind != Inference::Unreadable || inf.sequences != 1)
        return inf;
    const MoveCode last =
        shown.historyLength > 0 ? moveCode(shown.history[shown.historyLength - 1]) : 0;
    const SquareSet marks = marksOf({last, inf.moves[0], inf.moves[1]});
    if (inf.unreadable.count() > 6 || (inf.unreadable & ~marks).any()) return inf;
    inf.kind = inf.plies == 0   ? Inference::Equal
               : inf.plies == 1 ? Inference::OnePly
                                : Inference::TwoPlies;
    return inf;
}

void noteAgreement() {
    agreed.copyFrom(*hooks.game);
    agreed.gotoEnd();
    hasAgreed = true;
    fresh = false;
    forgetUnexplained();
}

void clickSent(MoveCode m) {
    const SendResult r = sendMove(moveFrom(m), moveTo(m), outsideFlip());
    if (r != SendResult::Sent) {
        reportMiss(m, r);
        return;
    }
    sent = m;
    sentAt = nowMs();
}

// The side to move of a position read, when the board tells it: the side
// whose king stands in check.
int inferSideToMove(const PieceCode* board) {
    XQ g;
    unsigned char list[32];
    for (unsigned char& l : list) l = kNoSquare;
    for (int sq = 0; sq < 90; ++sq)
        if (board[sq] >= 2 && board[sq] < 34) list[board[sq] - 2] = static_cast<unsigned char>(sq);
    g.loadLocations(list);
    const bool redChecked = kingCapturable(g, 0), blackChecked = kingCapturable(g, 1);
    if (redChecked != blackChecked) return redChecked ? 0 : 1;
    return -1;
}

// The likely side is offered first (Return takes it); Escape keeps our
// game.
int askWithBox(const char* question, int likely) {
    static const char* const take[2] = {"Take, red to move", "Take, black to move"};
    const int first = likely == 1 ? 1 : 0;
    fl_message_title("outside board");
    const int r = fl_choice("%s", "Keep our game", take[first], take[1 - first], question);
    return r == 0 ? -1 : r == 1 ? first : 1 - first;
}

// The board shows another position than our game right after Follow was
// turned on: say so and offer to take it into our game.
void offerOutsidePosition(const Inference& why, const PositionRead& read) {
    offered = true;
    PieceCode board[90];
    const bool whole = read.toBoard(board);
    say("outside board shows another position than our game (" + why.describe() + ")\n");
    if (!whole || (!setupProblem(board, 0).empty() && !setupProblem(board, 1).empty())) {
        say("outside board: its position cannot be taken into our game; following waits "
            "until the board shows our game\n");
        return;
    }
    if (!hooks.takePosition) return;
    // The side in check is to move; otherwise most likely the side not
    // read, whose opponent's move the board shows last.
    int likely = inferSideToMove(board);
    if (likely < 0 || !setupProblem(board, likely).empty()) likely = 1 - clientSettings().readSide;
    asking = true;
    const int side = (hooks.askTakePosition ? hooks.askTakePosition : askWithBox)(
        "The outside board shows another position than our game.\n"
        "Take its position into our game?",
        likely);
    asking = false;
    if (side < 0) {
        say("outside board: our game kept; following waits until the board shows it\n");
        return;
    }
    if (!setupProblem(board, side).empty() || !hooks.takePosition(board, side)) {
        say("outside board: its position was not taken\n");
        return;
    }
    sent = unsent = 0;
    say("outside board: its position is now our game: " + toFen(*hooks.game) + "\n");
}

// Looks for the board elsewhere in `seen`'s picture (a resize, a scroll,
// a zoom); found, its corners are saved and its looks are to be learned
// again from our game.
BoardPlace lookForBoard(const Seen& seen, const XQ& shown) {
    const BoardPlace place = checkBoardPlace(seen.picture, seen.grid, looks, shown.board, outsideFlip());
    if (place.kind != BoardPlace::Moved || !place.where.found) return place;
    ClientSettings& s = clientSettings();
    s.corner1X = place.where.topLeft.x + seen.picture.offsetX;
    s.corner1Y = place.where.topLeft.y + seen.picture.offsetY;
    s.corner2X = place.where.bottomRight.x + seen.picture.offsetX;
    s.corner2Y = place.where.bottomRight.y + seen.picture.offsetY;
    saveClientSettings();
    // Its pieces have another size now.
    relearnFromGame();
    say("outside board: moved or rescaled in its window; found again at " + std::to_string(s.corner1X) +
        "," + std::to_string(s.corner1Y) + " " + std::to_string(s.corner2X) + "," +
        std::to_string(s.corner2Y) + "\n");
    return place;
}

// What an unexplained reading makes us do: after a while look for the
// board elsewhere in the window, then say it once.
void noteUnexplained(const Seen& seen, const Inference& inf, const XQ& shown) {
    const long now = nowMs();
    if (unexplainedSince < 0) unexplainedSince = now;
    if (!relocated && now - unexplainedSince >= kRelocateMs) {
        relocated = true;
        const BoardPlace place = lookForBoard(seen, shown);
        if (place.kind == BoardPlace::Moved && place.where.found) {
            unexplainedSince = now;
            relocated = false;
            return;
        }
        // Where it was, yet read as no position of ours: the looks may have
        // been learned from a board still being drawn (after a rescale, say)
        // and are learned again, twice at most.
        if (place.kind == BoardPlace::Same && relearns < kRelearns &&
            inf.kind != Inference::Ambiguous) {
            ++relearns;
            relearnFromGame();
            unexplainedSince = now;
            relocated = false;
            return;
        }
        // Lost, with most points unreadable: the board is not where it was.
        if (place.kind == BoardPlace::Lost && inf.unreadable.count() >= 45) {
            stopFollowing(
                "outside board: not found where its corners were set (moved or rescaled); "
                "set the corners again in the CLI dialog");
            return;
        }
    }
    if (unexplainedSaid || now - unexplainedSince < kUnexplainedMs) return;
    unexplainedSaid = true;
    say("outside board: " + inf.describe() + "; nothing is clicked until it shows our game\n");
}

// A settled reading while our move `sent` waits to be seen.
void onSentReading(const Seen& seen, const Inference& inf, const XQ& shown) {
    const long now = nowMs();
    switch (inf.kind) {
        case Inference::Equal:
            // Not taken yet.
            forgetUnexplained();
            if (!clickedAgain && now - sentAt > kTakeMs) {
                clickedAgain = true;
                std::fprintf(stderr, "zorvak: outside client: %s not shown yet; clicked again\n",
                             moveName(sent).c_str());
                const MoveCode m = sent;
                clickSent(m);
                sentAt = nowMs();
            } else if (clickedAgain && !notTakenSaid && now - sentAt > kTakeMs) {
                notTakenSaid = true;
                reportMiss(sent, SendResult::NotTaken);
            }
            return;
        case Inference::OnePly:
        case Inference::TwoPlies:
            if (inf.moves[0] != sent) break;
            sent = 0;
            noteAgreement();
            if (inf.kind == Inference::TwoPlies) {
                if (!hooks.enterMove || !hooks.enterMove(moveFrom(inf.moves[1]),
                                                         moveTo(inf.moves[1]))) {
                    stopFollowing("the move read from the outside board was refused");
                    return;
                }
                noteAgreement();
            }
            return;
        default:
            break;
    }
    noteUnexplained(seen, inf, shown);
}


void tick(void*) {
    watchStep();
    Fl::repeat_timeout(kWatchSeconds, tick);
}

}  // namespace

void startScreenLink(FollowHooks h) {
    hooks = std::move(h);
    setReplacementCheck([](WindowId w) {
        return clientSettings().follow && hooks.game && boardShows(w, expectedShown());
    });
    Fl::add_timeout(kWatchSeconds, tick);
}

void setFollowing(bool on) {
    clientSettings().follow = on ? 1 : 0;
    looks.clear();
    learnFromGame = false;
    knownFailedSince = restSince = -1;
    sent = unsent = 0;
    fresh = true;
    offered = false;
    hasAgreed = false;
    undecidedSaid = false;
    forgetUnexplained();
}

void watchStep() {
    // The coordinate line of a move is written after its click; whoever
    // follows the game on standard output sees it within a watch step.
    std::fflush(stdout);
    const ClientSettings& s = clientSettings();
    if (!s.follow || !hooks.game || asking) return;
    XQ& g = *hooks.game;
    if (g.ply != g.historyLength) return;  // the user looks at an earlier position
    if (hasAgreed && !isContinuation(g, agreed)) {
        // A new game or another position: read afresh, the looks kept.
        sent = unsent = 0;
        fresh = true;
        offered = false;
        hasAgreed = false;
        forgetUnexplained();
    }
    const int side = g.historyLength & 1;
    const bool readTurn = side == s.readSide && (!hooks.canRead || hooks.canRead(side));
    // While our engine thinks, nothing is read: the board must rest.
    if (!readTurn && !sent && !unsent && !fresh) return;
    const WindowId w = findOutsideWindow();
    if (!w) {
        if (!noWindowSaid) {
            say(windowLost() ? "outside board: its window is gone; another titled \"" +
                                   s.targetTitle + "\" is taken once its board shows our game\n"
                             : "outside board: no window titled \"" + s.targetTitle + "\"\n");
        }
        noWindowSaid = true;
        return;
    }
    noWindowSaid = false;
    const std::vector<PixelPoint> area = boardArea(s);
    if (!isUncovered(w, area)) {
        const long now = nowMs();
        if (!coveredSaid) say("outside board: covered or minimised; bringing it to the front\n");
        coveredSaid = true;
        if (now - lastRaise >= kRaiseEveryMs) {
            lastRaise = now;
            windowSystem().bringToFront(w);
        }
        return;
    }
    if (coveredSaid) say("outside board: free again; reading it\n");
    coveredSaid = false;
    const XQ shown = expectedShown();
    // Each picture is read with the one before it, a watch step earlier.
    ClientCapture picture;
    // Covered while it was taken, the picture is no board's.
    if (!takePicture(w, picture) || !isUncovered(w, area)) {
        lastPictureOf = 0;
        return;
    }
    const bool pairs = lastPictureOf == w && lastPicture.width == picture.width &&
                       lastPicture.height == picture.height &&
                       lastPicture.offsetX == picture.offsetX &&
                       lastPicture.offsetY == picture.offsetY;
    const ClientCapture earlier = std::move(lastPicture);
    lastPicture = picture;
    lastPictureOf = w;
    if (!pairs) return;
    Seen seen;
    seen.picture = std::move(picture);
    if (!readPair(earlier, shown, seen)) return;
    InferenceRequest q;
    q.sideRead = s.readSide;
    q.ourMove = sent ? sent : 0;
    q.maxPlies = sent ? 2 : (readTurn ? 1 : 0);
    const Inference inf = tolerateMarks(inferMoves(shown, seen.read, q), shown);
    // A move is taken only when two readings in a row show it: a program
    // that animates its moves may hold a piece on its way long enough for
    // two pictures, never for three.
    const bool moves = inf.kind == Inference::OnePly || inf.kind == Inference::TwoPlies;
    const bool confirmed = moves && lastReading.kind == inf.kind &&
                           lastReading.moves[0] == inf.moves[0] &&
                           lastReading.moves[1] == inf.moves[1];
    learnUnread(seen, earlier, inf, lastReading, shown);
    lastReading = inf;
    if (moves && !confirmed) return;
    if (sent) {
        onSentReading(seen, inf, shown);
        return;
    }
    switch (inf.kind) {
        case Inference::Equal:
            noteAgreement();
            if (unsent) {
                const MoveCode m = unsent;
                unsent = 0;
                clickedAgain = notTakenSaid = false;
                clickSent(m);
            }
            return;
        case Inference::OnePly:
            if (!readTurn || unsent) break;
            if (!hooks.enterMove ||
                !hooks.enterMove(moveFrom(inf.moves[0]), moveTo(inf.moves[0]))) {
                stopFollowing("the move read from the outside board was refused");
                return;
            }
            noteAgreement();
            return;
        case Inference::Disagrees:
        case Inference::Illegal:
            if (fresh && !offered && !unsent && inf.kind == Inference::Disagrees) {
                // Only a position read twice in a row, whole, is offered.
                const bool again =
                    std::equal(seen.read.look, seen.read.look + 90, lastRead.look);
                lastRead = seen.read;
                if (again && seen.read.complete()) {
                    offerOutsidePosition(inf, seen.read);
                    return;
                }
                // A board that stays unread in part is neither offered nor
                // passed over in silence: it is learned again and, if still
                // unexplained, said to differ like any other.
                if (!seen.read.complete()) break;
                return;
            }
            break;
        default:
            break;
    }
    noteUnexplained(seen, inf, shown);
}

int playOnOutsideClient(const XQ& game, MoveCode move) {
    const ClientSettings& s = clientSettings();
    // The check needs the game with the move as its last one; without it
    // the move is only clicked.
    const bool isLast =
        game.historyLength > 0 && moveCode(game.history[game.historyLength - 1]) == move;
    if (!s.follow || !isLast) {
        const SendResult r = sendMove(moveFrom(move), moveTo(move), outsideFlip());
        if (r != SendResult::Sent) reportMiss(move, r);
        return r == SendResult::Sent;
    }
    sent = unsent = 0;
    clickedAgain = notTakenSaid = false;
    const WindowId w = findOutsideWindow();
    if (w && !isUncovered(w, boardArea(s)))
        say("outside board: covered or minimised; bringing it to the front\n");
    const SendResult ready = w ? makeReady(w, boardArea(s), 2000)
                               : windowLost() ? SendResult::WindowGone : SendResult::NoWindow;
    if (ready != SendResult::Sent) {
        reportMiss(move, ready);
        unsent = move;
        return 0;
    }
    // The board must show our game before the move: read until it settles.
    const XQ before = beforeLastMove(game);
    Inference inf;
    // A board scrolled smoothly may be caught on its way: looked for
    // again, a few times at most.
    int lookedElsewhere = 0;
    const long checkStart = nowMs();
    bool relearned = false;
    while (nowMs() - checkStart < kCheckMs) {
        Seen seen;
        if (!readBoard(w, before, seen)) {
            if (!s.follow) return 0;  // its pieces could not be learned
            continue;
        }
        InferenceRequest q;
        q.maxPlies = 0;
        inf = tolerateMarks(inferMoves(before, seen.read, q), before);
        if (inf.kind == Inference::Equal) break;
        // A board zoomed or scrolled since it was last read is found again
        // before anything is said.
        if (lookedElsewhere < 3 && inf.kind != Inference::Ambiguous) {
            ++lookedElsewhere;
            if (lookForBoard(seen, before).kind == BoardPlace::Moved) continue;
        }
        if (inf.kind != Inference::Unreadable) break;
        // Halfway, points still unreadable on a board that rests: the
        // looks are learned again from it, as our game stands (they may
        // have been learned from a picture drawn blurred for a moment).
        if (!relearned && nowMs() - checkStart >= kCheckMs / 2) {
            relearned = true;
            relearnFromGame();
        }
    }
    if (inf.kind != Inference::Equal) {
        reportMiss(move, SendResult::Disagrees);
        say("outside board: " + inf.describe() + "; " + moveName(move) +
            " is clicked once it shows our game\n");
        unsent = move;
        return 0;
    }
    fresh = false;
    forgetUnexplained();
    clickSent(move);
    return sent != 0;
}

bool proposeCorners(const ClientCapture& picture, int corners[4]) {
    XQ opening;
    opening.setInitialPosition();
    for (const XQ* g : {static_cast<const XQ*>(hooks.game), static_cast<const XQ*>(&opening)}) {
        if (!g) continue;
        XQ atEnd(*g);
        atEnd.gotoEnd();
        const BoardLocation at = locateBoard(picture, atEnd.board, outsideFlip());
        if (!at.found) continue;
        corners[0] = at.topLeft.x + picture.offsetX, corners[1] = at.topLeft.y + picture.offsetY;
        corners[2] = at.bottomRight.x + picture.offsetX;
        corners[3] = at.bottomRight.y + picture.offsetY;
        return true;
    }
    return false;
}

std::function<bool(const PieceCode*, int)> takePositionInto(XQControl* window) {
    return [window](const PieceCode* board, int side) {
        if (!window || !window->game || !window->may_discard_game()) return false;
        unsigned char list[32];
        for (unsigned char& l : list) l = kNoSquare;
        for (int sq = 0; sq < 90; ++sq)
            if (board[sq] >= 2 && board[sq] < 34)
                list[board[sq] - 2] = static_cast<unsigned char>(sq);
        XQ position;
        position.loadLocations(list);
        window->game->copyFrom(position);
        // The game keeps the side to move in its ply, so black to move is a pass.
        if (side == 1) window->game->passMove();
        window->forget_saved_game();
        play_hooks.game_replaced();
        window->board_view.selected = false;
        window->refresh_game_view();
        window->redraw();
        return true;
    };
}

}  // namespace client
