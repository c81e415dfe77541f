"""The parent protocol and the ways the program ends, on the real program."""
import os
import shutil
import subprocess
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


def test_lines_that_do_not_fit():
    """A megabyte line made of commands, and lines with a NUL byte after a
    command, are each answered once and nothing of them is run; the line
    after them is a command again."""
    with Session() as z:
        z.choose(RED_CHOICE, PARENT)
        line = ""
        while len(line) < 1 << 20:
            line += "H2-E2 !0ctl 0undo !exit "
        refused = [
            (line, line[:480] + "...", "Error Line too long"),
            ("H2-E2\0", "H2-E2...", "Error Line holds a NUL byte"),
            ("!exit\0now", "!exit...", "Error Line holds a NUL byte"),
        ]
        for sent, echo, reply in refused:
            z.send(sent + "\n")
            check(z.next_line() == "ExecCmd " + echo, "echo of %r" % sent[:20])
            check(z.next_line() == " 0", "side line after %r" % sent[:20])
            check(z.next_line() == reply, "reply to %r" % sent[:20])
        check(z.command("!1ctl") == (0, "!OK Now you control black"), "the parent lost step")
        # Red is still to move in the initial position: nothing was played.
        check(z.command("H2-E2") == (0, "OK moved"), "the position changed")
        check(z.next_line() == "H2-E2", "no coordinate line for H2-E2")


def test_end_of_input():
    with Session() as z:
        z.command("H2-E2")
        z.proc.stdin.close()
        check(z.end_status() == 1, "end of input must end the program with status 1")


def read_file(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


def wait_until(cond, what):
    end = time.monotonic() + zorvak_driver.LIMIT
    while not cond():
        check(time.monotonic() < end, what)
        time.sleep(0.2)


def test_started_without_a_parent():
    """Standard input /dev/null, a file of commands or closed, as a launcher
    or nohup starts the program: the window stays up with the parent channel
    off (said on standard error), what the file holds is run, and the engine
    still plays."""
    starts = [
        ("dev-null", None, []),
        ("file", "H2-E2\n", ["ExecCmd H2-E2", " 0", "OK moved", "H2-E2"]),
        ("closed", None, []),
    ]
    env = dict(os.environ)
    xdo = lambda *a: subprocess.run(["xdotool"] + list(a), env=env, check=True,
                                    capture_output=True, text=True,
                                    timeout=zorvak_driver.LIMIT).stdout
    for how, commands, run in starts:
        workdir = zorvak_driver.scratch_dir("no-parent")
        out, err = os.path.join(workdir, "stdout.txt"), os.path.join(workdir, "stderr.txt")
        source = os.devnull
        if commands:
            source = os.path.join(workdir, "commands")
            with open(source, "w") as f:
                f.write(commands)
        proc = None
        try:
            with open(source, "rb") as i, open(out, "wb") as o, open(err, "wb") as e:
                proc = subprocess.Popen(
                    [os.path.join(BUILD, "zorvak")], cwd=workdir, env=env, stdin=i, stdout=o,
                    stderr=e, preexec_fn=(lambda: os.close(0)) if how == "closed" else None)
            window = xdo("search", "--sync", "--name", "^Tavrin$").split()[0]
            wait_until(lambda: "the parent channel is off" in read_file(err) or proc.poll(),
                       "%s: nothing said on standard error: %r" % (how, read_file(err)))
            check(proc.poll() is None, "%s: the program ended with status %s" % (how, proc.poll()))
            check(read_file(err).count("parent channel is off") == 1,
                  "%s: standard error %r" % (how, read_file(err)))
            lines = read_file(out).split("\n")
            check(lines[:len(run)] == run, "%s: the commands ran as %r" % (how, lines))
            # The window still works: the engine plays the side to move.
            xdo("windowfocus", "--sync", window)
            xdo("key", "alt+r" if not run else "alt+b")
            wait_until(lambda: "send move 1" in read_file(out) or proc.poll() is not None,
                       "%s: the engine did not move: %r" % (how, read_file(out)[-200:]))
            check(proc.poll() is None, "%s: the program ended" % how)
            subprocess.run([os.path.join(zorvak_driver.SUPPORT, "settled_picture"), "root",
                            os.path.join(zorvak_driver.SCREENS, "no-parent-%s.png" % how)],
                           env=env, check=True)
            # Escape keeps the window; the close box ends the program once the
            # unsaved game is let go.
            subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "gui",
                                                         "close_window.py"), window],
                           env=env, check=True)
            xdo("search", "--sync", "--onlyvisible", "--name", "not saved")
            time.sleep(0.3)  # the dialog takes the keyboard focus
            xdo("key", "d")
            check(proc.wait(timeout=zorvak_driver.LIMIT) == 0, "%s: closing the window" % how)
            wait_until(lambda: subprocess.run(["xdotool", "search", "--name", "^Tavrin$"],
                                              env=env, capture_output=True).returncode != 0,
                       "%s: the window stays after the end" % how)
        finally:
            if proc and proc.poll() is None:
                proc.kill()
                proc.wait()
            shutil.rmtree(workdir, ignore_errors=True)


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
    ("lines that do not fit are refused whole", test_lines_that_do_not_fit),
    ("end of input ends with status 1", test_end_of_input),
    ("started without a parent the window stays", test_started_without_a_parent),
    ("!exit from the parent ends with status 1 and no reply", test_exit_from_the_parent),
    ("ending while the engine searches", test_ends_during_a_search),
    ("the protocol answers during a search", test_window_answers_during_a_search),
]
sys.exit(run_tests(tests))
