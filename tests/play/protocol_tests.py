"""The parent protocol and the ways the program ends, on the real program."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zorvak_driver  # noqa: E402
from zorvak_driver import BLACK_CHOICE, DEPTH_UP, RED_CHOICE, check, run_tests  # noqa: E402

BUILD = sys.argv[1]
GUI, PARENT = 0, 1
NOT_PARENT = "!Er You are not my parent."

# Each sequence starts a fresh program with the two side-controller lists
# set as given, then sends its lines in order.  A reply "Error Move ..." must
# be followed by two empty lines; an "OK moved" by the coordinate line of the
# move.
SEQUENCES = [
    ("both sides in the window", (GUI, GUI), [
        ("\n", 0, "!Er Command too short"),
        ("!0ctl", 0, NOT_PARENT),
        ("!exit", 0, NOT_PARENT),
        ("x", 0, "Error Move x"),
        ("H2-E9", 0, "Error Move H2-E9"),
        ("H2-E2", 0, "OK moved"),
        ("0undo", 1, "Error Move 0undo"),
        ("1undo", 1, "!OK"),
        ("0undo", 0, "!OK"),
        ("0dance", 0, "!Er I don't know how to do this"),
    ]),
    ("the parent plays red", (PARENT, GUI), [
        ("!2ctl", 0, "!Er I don'r know who you want to control"),
        ("!2rtn", 0, "!Er I don'r know  which side"),
        ("!dance", 0, "!Er Sorry, I don't know how to do this"),
        ("!1ctl", 0, "!OK Now you control black"),
        ("H2-E2", 0, "OK moved"),
        # Black's list now shows the parent too, or this would be refused.
        ("!0rtn", 1, "!OK Now I control red"),
        ("H7-E7", 1, "OK moved"),
        ("!restart", 0, NOT_PARENT),
        ("!0ctl", 0, NOT_PARENT),
    ]),
    ("restart keeps the game for replay", (PARENT, PARENT), [
        ("H2-E2", 0, "OK moved"),
        ("H7-E7", 1, "OK moved"),
        ("!restart", 0, "!OK"),
        ("!1rtn", 0, "!OK now I control black"),
        ("!0rtn", 0, "!OK Now I control red"),
        ("!0ctl", 0, NOT_PARENT),
    ]),
]


def Session():
    return zorvak_driver.Session(BUILD)


def set_controllers(z, red, black):
    if red:
        z.choose(RED_CHOICE, red)
    if black:
        z.choose(BLACK_CHOICE, black)


def sequence_test(name, controllers, steps):
    def test():
        with Session() as z:
            set_controllers(z, *controllers)
            for line, side, reply in steps:
                got_side, got = z.command(line.rstrip("\n"))
                check(got_side == side, "%s: %r answered for side %d, wanted %d"
                      % (name, line, got_side, side))
                check(got == reply, "%s: %r answered %r, wanted %r" % (name, line, got, reply))
                if reply.startswith("Error Move"):
                    check(z.next_line() == "" and z.next_line() == "",
                          "%r: the error reply is not followed by two empty lines" % line)
                if reply == "OK moved":
                    check(z.next_line() == line, "%r: no coordinate line after the reply" % line)
    return test


def test_long_line_in_pieces():
    with Session() as z:
        z.send("z" * 600 + "\n")
        # The first piece has no line end: its echo and side share a line,
        # and its reply is cut to the buffer (so it loses its line end too).
        check(z.next_line() == "ExecCmd " + "z" * 489 + " 0", "echo of the first piece")
        check(z.next_line() == "Error Move " + "z" * 478, "reply to the first piece")
        check(z.reply_to("z" * 111) == (0, "Error Move " + "z" * 111), "the rest of the line")
        check(z.next_line() == "" and z.next_line() == "", "two empty lines after the rest")


def test_end_of_input():
    with Session() as z:
        z.command("H2-E2")
        z.proc.stdin.close()
        check(z.end_status() == 1, "end of input must end the program with status 1")


def test_exit_from_the_parent():
    with Session() as z:
        z.choose(RED_CHOICE, PARENT)
        z.send("!exit\n")
        check(z.end_status() == 1, "!exit must end the program with status 1")
        z.reader.join(10)
        tail = z.log[z.log.index("ExecCmd !exit"):]
        check(tail == ["ExecCmd !exit", " 0"], "no reply after !exit: %r" % tail)


def deep_search(z):
    """Sets depth 15 and lets the engine think for red: a search that runs
    far longer than any test."""
    z.click(DEPTH_UP, 7)
    z.key("alt+r")
    time.sleep(1)
    check(not any("-" in l for l in z.drain()), "the engine moved at depth 15 at once")


def test_ends_during_a_search():
    endings = [
        ("!exit", 1),
        ("end of input", 1),
        ("window closed", 0),
    ]
    for how, status in endings:
        with Session() as z:
            z.choose(RED_CHOICE, PARENT)
            deep_search(z)
            if how == "!exit":
                z.send("!exit\n")
            elif how == "end of input":
                z.proc.stdin.close()
            else:
                z.close_window()
            got = z.end_status()
            check(got == status, "%s during a search: status %d, wanted %d" % (how, got, status))
            check(not os.path.exists(os.path.join(z.workdir, "temp.icc.part")),
                  "%s left a partial game file" % how)


def test_window_answers_during_a_search():
    with Session() as z:
        deep_search(z)
        # The protocol answers while the engine thinks ...
        check(z.command("x")[1] == "Error Move x", "no answer during the search")
        z.screenshot("play-thinking")


tests = [("protocol: " + name, sequence_test(name, c, s)) for name, c, s in SEQUENCES]
tests += [
    ("a long line is read in pieces", test_long_line_in_pieces),
    ("end of input ends with status 1", test_end_of_input),
    ("!exit from the parent ends with status 1 and no reply", test_exit_from_the_parent),
    ("ending while the engine searches", test_ends_during_a_search),
    ("the protocol answers during a search", test_window_answers_during_a_search),
]
sys.exit(run_tests(tests))
