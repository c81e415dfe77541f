"""The engine playing in the real program: a game against it, background
thinking with the expected reply, and stopping it."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zorvak_driver  # noqa: E402
from zorvak_driver import (BGTHINK, COORD, DEPTH_DOWN, DEPTH_UP, END_BUTTON,  # noqa: E402
                           GOOD_BUTTON, NEW_BUTTON, SQUARE_BUTTON, START_BUTTON, TIME_DOWN,
                           Failure, Tracker, check, run_tests)

BUILD = sys.argv[1]

# Red moves tried in turn: the first the program accepts is played.
RED_MOVES = ["H2-E2", "B0-C2", "H0-G2", "I0-H0", "A0-B0", "C3-C4", "G3-G4", "A3-A4",
             "I3-I4", "B2-B1", "H2-H1", "E3-E4", "C0-E2", "G0-E2", "D0-E1", "F0-E1"]


def Session(bgthink=True):
    """The smallest settings: depth 5, time 0 (the search completes depth 5
    and stops); background thinking as asked."""
    def setup(z):
        z.click(DEPTH_DOWN, 3)
        z.click(TIME_DOWN, 3)
        if not bgthink:
            z.click(BGTHINK)
        z.settle()
    return zorvak_driver.Session(BUILD, setup)


def engine_move(z, board):
    """Waits for the engine's move: the outside client is told ("send move"
    with the board's turn), then the move list announces the move."""
    z.wait_for(r"^send move 1$", skip_check=lambda l: check(
        not COORD.search(l), "a move %r before the engine's" % l))
    check(z.next_line() == "exit send move", "the send-move trace is not closed")
    board.play(z.next_line())
    return board.moves[-1]


def play_red(z, board, only=None):
    for move in ([only] if only else RED_MOVES):
        _, reply = z.command(move)
        if reply == "OK moved":
            check(z.next_line() == move, "no coordinate line for %s" % move)
            board.play(move)
            return move
        check(reply.startswith("Error Move"), "%s answered %r" % (move, reply))
        z.next_line(), z.next_line()
    raise Failure("no red move accepted")


def saved_moves(z):
    with open(os.path.join(z.workdir, "temp.icc"), encoding="latin-1") as f:
        text = f.read()
    check("START{" in text and text.endswith("}\n"), "temp.icc is not a whole game")
    return re.findall(r"[A-I][0-9]-[A-I][0-9]", text)


def game_test(bgthink):
    def test():
        with Session(bgthink) as z:
            board = Tracker()
            z.key("alt+b")
            for _ in range(4):
                play_red(z, board)
                engine_move(z, board)
                check(saved_moves(z) == board.moves, "temp.icc %r, played %r"
                      % (saved_moves(z), board.moves))
            z.screenshot("play-game-%s" % ("bg" if bgthink else "plain"))
    return test


def test_mouse_moves_against_the_engine():
    """A person's moves with the mouse; while the engine thinks the board
    takes none of the engine's pieces.  Without background thinking, so the
    deep search below is the engine's own and not a ponder turned into it."""
    with Session(bgthink=False) as z:
        board = Tracker()
        z.key("alt+b")
        for a, b in (("H2", "E2"), ("B0", "C2")):
            z.click_square(a)
            z.click_square(b)
            m = z.wait_for(COORD.pattern)
            board.play(m.string)
            check(board.moves[-1] == a + "-" + b, "the mouse move was %s" % m.string)
            engine_move(z, board)
        z.click(DEPTH_UP, 10)
        z.click_square("H0")
        z.click_square("G2")
        board.play(z.wait_for(COORD.pattern).string)
        # black's cannon with the mouse while the engine thinks for black
        mark = len(z.log)
        z.click_square("B7")
        z.click_square("B4")
        z.settle()
        check(not any(COORD.search(l) for l in z.log[mark:]), "the board took a mouse move")
        z.click(SQUARE_BUTTON)
        engine_move(z, board)
        z.screenshot("play-mouse")


def test_black_again_stops_the_search():
    """Choosing black for the engine while it already thinks for black makes
    it play its best move so far."""
    with Session(bgthink=False) as z:
        board = Tracker()
        z.key("alt+b")
        z.click(DEPTH_UP, 10)
        play_red(z, board, "H2-E2")
        z.key("alt+b")
        engine_move(z, board)


def test_new_game_during_a_search():
    """"New" while the engine thinks: the move it then finds belongs to the
    old game, is not made and not sent; the new game goes on normally."""
    with Session(bgthink=False) as z:
        z.key("alt+b")
        z.click(DEPTH_UP, 10)
        play_red(z, Tracker(), "H2-E2")
        mark = len(z.log)
        z.click(NEW_BUTTON)
        z.answer_unsaved()
        z.click(DEPTH_DOWN, 10)
        z.click(SQUARE_BUTTON)
        z.settle()
        time.sleep(1)  # the stopped search puts its move on the board, or not
        z.settle()
        check(not any(l.startswith("send move") or COORD.search(l) for l in z.log[mark:]),
              "the old game's move was played: %r" % z.log[mark:])
        board = Tracker()
        play_red(z, board, "H2-E2")
        engine_move(z, board)
        check(saved_moves(z) == board.moves, "temp.icc holds the new game")


def oracle(moves, depth=5):
    """What a fresh engine plays after moves at the given depth, and the reply
    it expects: the same search the window's engine makes for its first
    move."""
    text = "position startpos moves %s\ngo depth %d\nquit\n" % (
        " ".join(m.replace("-", "").lower() for m in moves), depth)
    empty = zorvak_driver.scratch_dir("oracle")  # no learning files: no book
    out = subprocess.run([os.path.join(BUILD, "zorvak-engine")], input=text, text=True,
                         capture_output=True, check=True, cwd=empty).stdout
    m = re.search(r"^bestmove (\w+) ponder (\w+)$", out, re.M)
    check(m, "the engine expects no reply: %r" % out)
    up = lambda s: (s[:2] + "-" + s[2:]).upper()
    return up(m.group(1)), up(m.group(2))


def test_ponder_hit():
    with Session() as z:
        board = Tracker()
        z.key("alt+b")
        play_red(z, board, "H2-E2")
        answer = engine_move(z, board)
        best, guess = oracle(["H2-E2"])
        check(answer == best, "the first search is not the one the oracle made: %s, %s"
              % (answer, best))
        # The engine now thinks on the reply it expects; play it.
        play_red(z, board, guess)
        engine_move(z, board)
        check(saved_moves(z) == board.moves, "temp.icc after the ponder hit")
        z.screenshot("play-ponder-hit")


def test_prepared_answer():
    """The expected reply after the ponder has ended: the prepared answer is
    played at once.  A hand-set "good" verdict makes the ponder a book move,
    so it ends at once."""
    with Session() as z:
        best, guess = oracle(["H2-E2"])
        answer, _ = oracle(["H2-E2", best, guess])
        # Mark the black move `answer` after H2-E2, best, guess as good.
        for move in ("H2-E2", best, guess, answer):
            check(z.command(move)[1] == "OK moved", "setting up: %s" % move)
        z.click(GOOD_BUTTON)
        z.click(NEW_BUTTON)
        z.answer_unsaved()
        z.settle()
        board = Tracker()
        z.key("alt+b")
        play_red(z, board, "H2-E2")
        check(engine_move(z, board) == best, "the first search is not the oracle's")
        time.sleep(2)  # the ponder's book move is found at once; let it end
        z.settle()
        bells = z.bells
        play_red(z, board, guess)
        z.wait_for(r"^send move case 1$")
        check(engine_move(z, board) == answer, "the prepared answer is not the book's")
        z.settle()
        check(z.bells > bells, "no bell after the prepared answer")
        check(saved_moves(z) == board.moves, "temp.icc after the prepared answer")


def test_stop_while_pondering():
    with Session() as z:
        board = Tracker()
        z.key("alt+b")
        play_red(z, board, "H2-E2")
        engine_move(z, board)
        _, guess = oracle(["H2-E2"])
        z.settle()
        z.click(SQUARE_BUTTON)
        z.settle()
        # No prepared answer may be used: the engine searches afresh.
        play_red(z, board, guess)
        engine_move(z, board)
        check(not any(l == "send move case 1" for l in z.log), "a prepared answer was used")
        play_red(z, board)
        engine_move(z, board)


def test_square_during_a_search():
    # Without background thinking, so the stop after the reply meets the
    # engine's own search and not a ponder.
    with Session(bgthink=False) as z:
        board = Tracker()
        z.click(DEPTH_UP, 10)  # depth 15: far longer than any test
        z.key("alt+r")
        time.sleep(1)
        check(not any(COORD.search(l) for l in z.drain()), "moved at depth 15 at once")
        z.click(SQUARE_BUTTON)
        engine_move(z, board)
        check(saved_moves(z) == board.moves, "temp.icc does not hold the one-move game")
        # and again for its next move, however early the stop comes
        play_red(z, board, "H7-E7")
        z.settle()
        z.click(SQUARE_BUTTON)
        engine_move(z, board)


def test_earlier_position_shown():
    """The board shows an earlier position, in which the other side is to
    move: the engine does not search there ("kcolorError!!!" on the console,
    which is not flushed at once) and tries again at each step; shown the end
    of the game, it plays its move."""
    with Session(bgthink=False) as z:
        board = Tracker()
        play_red(z, board, "H2-E2")
        z.click(START_BUTTON)
        z.settle()
        mark = len(z.log)
        z.key("alt+b")
        for _ in range(zorvak_driver.LIMIT):
            z.settle()  # its reply flushes what the search thread wrote
            if z.log[mark:].count("kcolorError!!!") >= 2:
                break
            time.sleep(1)
        check(z.log[mark:].count("kcolorError!!!") >= 2, "no repeated turn error: %r" % z.log[mark:])
        check(not any(COORD.search(l) or l.startswith("send move") for l in z.log[mark:]),
              "the engine played from the earlier position: %r" % z.log[mark:])
        z.click(END_BUTTON)
        engine_move(z, board)
        check(saved_moves(z) == board.moves, "temp.icc %r, played %r" % (saved_moves(z), board.moves))


def test_after_an_undo():
    """Two undos leave the board two plies back, with black to move there as
    at the end of the game: the engine, given black, searches the end, and
    its move is made there, with the board at the end again."""
    with Session(bgthink=False) as z:
        board = Tracker()
        moves = ["H2-E2", "H7-E7", "E2-E6"]
        for move in moves:
            check(z.command(move)[1] == "OK moved", "setting up: %s" % move)
            board.play(move)
        check(z.command("1undo") == (1, "!OK"), "black's undo")
        check(z.command("0undo") == (0, "!OK"), "red's undo")
        best, _ = oracle(moves)
        shown_best, _ = oracle(moves[:1])
        check(best != shown_best, "the game cannot tell the two positions apart")
        z.key("alt+b")
        check(engine_move(z, board) == best, "the engine played %s, not %s, the move at the end"
              % (board.moves[-1], best))
        check(saved_moves(z) == board.moves, "temp.icc %r, played %r" % (saved_moves(z), board.moves))
        # The parent is answered for the side to move at the end, after the move.
        check(z.command("?")[0] == 0, "the board does not show the end of the game")
        z.screenshot("play-after-undo")


tests = [
    ("a game against the engine playing black", game_test(False)),
    ("a game with background thinking", game_test(True)),
    ("mouse moves against the engine", test_mouse_moves_against_the_engine),
    ("ponder hit: the expected reply", test_ponder_hit),
    ("the prepared answer to the expected reply", test_prepared_answer),
    ("@square while pondering", test_stop_while_pondering),
    ("@square during a search plays at once", test_square_during_a_search),
    ("the engine's own side chosen again stops its search", test_black_again_stops_the_search),
    ("New during a search", test_new_game_during_a_search),
    ("an earlier position shown: no search until the end is shown", test_earlier_position_shown),
    ("after an undo the engine plays from the end of the game", test_after_an_undo),
]
sys.exit(run_tests(tests))
