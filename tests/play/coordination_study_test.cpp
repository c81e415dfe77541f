// The study commands on the coordination: Hint and Take back, each a row of
// actions, compared by the view's log and the state after.
#include <gtest/gtest.h>

#include <vector>

#include "tests/play/coordination_fixture.h"

namespace {

// Hint and Take back, each a row of actions on the coordination: the view's
// log, the state after, and how many moves Take back took.
enum class Act { Hint, TakeBack, Moved, NoMove, PositionChanged };

struct StudyCase {
    const char* name;
    int state, toMove, engineSide, moves;
    MoveCode guess, ponder, next;
    unsigned flags;
    std::vector<Act> acts;
    const char* expect;
    int taken;  // by the last Take back
};

const StudyCase kStudyCases[] = {
    {"hint with both sides at GUI",
     Idle,
     0,
     -1,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C, msg Hint: X (35)\\n => Idle g=0 p=0 n=0 side=-1",
     0},
    {"hint for the player against the engine",
     Waiting,
     0,
     1,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C, msg Hint: X (35)\\n => Waiting g=0 p=0 n=0 side=1",
     0},
    {"no hint while the engine thinks for its own move",
     Thinking,
     1,
     1,
     1,
     0,
     0,
     0,
     kBusy,
     {Act::Hint},
     "msg No hint while the engine thinks for its own move\\n => Thinking g=0 p=0 n=0 side=1",
     0},
    {"no hint when the engine is to move",
     Idle,
     1,
     1,
     1,
     0,
     0,
     0,
     0,
     {Act::Hint},
     "msg No hint: the engine is to move\\n => Idle g=0 p=0 n=0 side=1",
     0},
    {"a hint stops the ponder and follows it",
     Pondering,
     0,
     1,
     2,
     A,
     0,
     0,
     kBusy,
     {Act::Hint, Act::Moved, Act::Moved},
     "stop, cursor normal, refresh, start hint side 0 depth 5 time 1, hint C, msg Hint: X "
     "(35)\\n => Waiting g=0 p=C n=D side=1",
     0},
    {"a hint for a position left meanwhile is not marked",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::PositionChanged, Act::Moved},
     "start hint side 0 depth 5 time 1, hint C refused, msg No hint: the position has changed "
     "meanwhile\\n => Idle g=0 p=0 n=0 side=-1",
     0},
    {"no hint in a position without moves",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::NoMove},
     "start hint side 0 depth 5 time 1, msg No hint: the side to move has no move\\n => Idle g=0 "
     "p=0 n=0 side=-1",
     0},
    {"take back the engine's move and the player's",
     Waiting,
     0,
     1,
     4,
     A,
     C,
     D,
     0,
     {Act::TakeBack},
     "drop, drop, refresh => Waiting g=0 p=0 n=0 side=1",
     2},
    {"take back while the engine thinks: the player's move, the result dropped",
     Thinking,
     1,
     1,
     3,
     0,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, refresh, cursor normal, refresh => Waiting g=0 p=0 n=0 side=1",
     1},
    {"take back while pondering: two moves, the answer dropped",
     Pondering,
     0,
     1,
     2,
     A,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, drop, refresh, cursor normal, refresh => Waiting g=0 p=0 n=0 side=1",
     2},
    {"take back with both sides at GUI: one move",
     Idle,
     0,
     -1,
     2,
     0,
     0,
     0,
     0,
     {Act::TakeBack},
     "drop, refresh => Idle g=0 p=0 n=0 side=-1",
     1},
    {"take back while the engine plays itself: one move, the result dropped, play goes on",
     Thinking,
     1,
     kBothSides,
     3,
     0,
     0,
     0,
     kBusy,
     {Act::TakeBack, Act::Moved},
     "stop, drop, refresh, cursor normal, refresh, " START_OWN_RED " => Thinking g=0 p=0 n=0 side=2",
     1},
    {"hint while the engine plays itself: refused",
     Idle,
     0,
     kBothSides,
     2,
     0,
     0,
     0,
     0,
     {Act::Hint},
     "msg No hint: the engine is to move\\n => Idle g=0 p=0 n=0 side=2",
     0},
    {"take back the engine's first move as red",
     Waiting,
     1,
     0,
     1,
     A,
     0,
     0,
     0,
     {Act::TakeBack},
     "drop, refresh => Waiting g=0 p=0 n=0 side=0",
     1},
    {"nothing to take back",
     Idle,
     0,
     -1,
     0,
     0,
     0,
     0,
     0,
     {Act::TakeBack},
     "msg Nothing to take back\\n, refresh => Idle g=0 p=0 n=0 side=-1",
     0},
    {"take back during a hint: no hint is marked",
     Idle,
     1,
     -1,
     1,
     0,
     0,
     0,
     0,
     {Act::Hint, Act::TakeBack, Act::Moved},
     "start hint side 1 depth 5 time 1, stop, drop, refresh, refresh => Idle g=0 p=0 n=0 side=-1",
     1},
};

class StudyCommandCase : public ::testing::TestWithParam<StudyCase> {};

TEST_P(StudyCommandCase, ActsAndEndsAsExpected) {
    const StudyCase& k = GetParam();
    Coordination c = starting(k);
    RecordingView v(k.flags);
    v.toMove = k.toMove;
    v.moves = k.moves;
    int taken = 0;
    for (Act a : k.acts) {
        switch (a) {
            case Act::Hint:
                hint_command(c, v);
                break;
            case Act::TakeBack:
                taken = take_back_command(c, v);
                break;
            case Act::Moved:
            case Act::NoMove:
                v.handOver();
                search_finished(c, v, result_of(a == Act::Moved ? Event::Moved : Event::NoMove));
                break;
            case Act::PositionChanged:
                v.positionKept = false;
                break;
        }
    }
    EXPECT_EQ(outcome(c, v), k.expect) << k.name;
    EXPECT_EQ(taken, k.taken) << k.name;
    EXPECT_FALSE(c.hinting) << k.name;
    EXPECT_FALSE(c.drop_result && !v.searchRunning()) << k.name;
}

void PrintTo(const StudyCase& k, std::ostream* os) { *os << k.name; }

INSTANTIATE_TEST_SUITE_P(Table, StudyCommandCase, ::testing::ValuesIn(kStudyCases),
                         case_name<StudyCase>);

}  // namespace
