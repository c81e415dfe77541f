"""Drives the real zorvak program the way a parent process does: it starts
the program with pipes for standard input and output, sends protocol lines,
reads replies and console lines, and presses keys and clicks in the window
with xdotool.

The display, the scratch directory, the windows' layout and the settled
screenshots come from the shell harness tests/support/xvfb.bash, which the
*_xvfb.sh script that runs these tests sources: it exports DISPLAY, SCRATCH,
LAYOUT, SCREENS and SUPPORT.

Waits have generous limits that only keep a broken program from hanging the
suite; nothing here measures how fast the program is.
"""
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LIMIT = 60  # seconds before a wait gives up: the program is hung or silent

COORD = re.compile(r"([A-I][0-9])-([A-I][0-9])$")

SCRATCH = os.environ["SCRATCH"]
SCREENS = os.environ["SCREENS"]
SUPPORT = os.environ["SUPPORT"]


def _read_layout(path):
    """The lines zorvak-layout printed: widget rectangles by name, and the
    picture cell of each board square by (window, flip, row, col)."""
    rects, cells = {}, {}
    with open(path) as f:
        for line in f:
            w = line.split()
            if w[0] == "rect":
                rects[w[1]] = tuple(int(v) for v in w[2:6])
            elif w[0] == "cell":
                cells[(w[1],) + tuple(int(v) for v in w[2:5])] = tuple(int(v) for v in w[5:9])
    return rects, cells


RECTS, CELLS = _read_layout(os.environ["LAYOUT"])


def centre(r):
    return (r[0] + r[2] // 2, r[1] + r[3] // 2)


def left_end(r):
    """A pixel in a rectangle's left end: a check box's box, a counter's
    left arrow."""
    return (r[0] + 5, r[1] + r[3] // 2)


def right_end(r):
    return (r[0] + r[2] - 5, r[1] + r[3] // 2)


DEPTH_DOWN = left_end(RECTS["main.depth"])
DEPTH_UP = right_end(RECTS["main.depth"])
TIME_DOWN = left_end(RECTS["main.time"])
RED_CHOICE = centre(RECTS["main.red_choice"])
BLACK_CHOICE = centre(RECTS["main.black_choice"])
BGTHINK = left_end(RECTS["main.bgthink"])


def button(index):
    """Centre of the main window's command button number index."""
    return centre(RECTS["main.button.%d" % index])


START_BUTTON = button(4)
END_BUTTON = button(7)
SQUARE_BUTTON = button(9)
NEW_BUTTON = button(13)
GOOD_BUTTON = button(10)


def scratch_dir(tag):
    """A fresh directory inside the harness's scratch directory, which goes
    with everything in it when the script ends."""
    return tempfile.mkdtemp(prefix=tag + "-", dir=SCRATCH)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


class Zorvak:
    def __init__(self, build, workdir):
        self.env = dict(os.environ)
        self.err = open(os.path.join(workdir, "stderr.txt"), "wb")
        self.proc = subprocess.Popen([os.path.join(build, "zorvak")], cwd=workdir, env=self.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.err)
        self.workdir = workdir
        self.lines = queue.Queue()
        self.log = []      # every console line, as read
        self.bells = 0
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.window = self.xdotool("search", "--sync", "--name", "^Tavrin$").split()[0]

    # ---- console ----
    def _read(self):
        buf = b""
        while True:
            chunk = self.proc.stdout.read1(4096)
            if not chunk:
                break
            buf += chunk
            while b"\n" in buf:
                raw, buf = buf.split(b"\n", 1)
                self._line(raw)
        if buf:
            self._line(buf)
        self.lines.put(None)

    def _line(self, raw):
        self.bells += raw.count(b"\x07")
        text = raw.replace(b"\x07", b"").decode("latin-1")
        # "exit send move" has no line end of its own: split it off.
        while text.startswith("exit send move"):
            self.log.append("exit send move")
            self.lines.put("exit send move")
            text = text[len("exit send move"):]
        self.log.append(text)
        self.lines.put(text)

    def next_line(self, limit=LIMIT):
        try:
            line = self.lines.get(timeout=limit)
        except queue.Empty:
            raise Failure("no console line within %ds; log tail: %r" % (limit, self.log[-8:]))
        if line is None:
            raise Failure("the program ended; log tail: %r" % self.log[-8:])
        return line

    def wait_for(self, pattern, limit=LIMIT, skip_check=None):
        """Reads lines until one matches; returns the match.  skip_check is
        called with each line passed over."""
        rx = re.compile(pattern)
        end = time.monotonic() + limit
        while True:
            left = end - time.monotonic()
            check(left > 0, "no line matching %r; log tail: %r" % (pattern, self.log[-8:]))
            line = self.next_line(left)
            m = rx.search(line)
            if m:
                return m
            if skip_check:
                skip_check(line)

    def drain(self):
        """Lines already read and not yet consumed."""
        out = []
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return out
            if line is None:
                self.lines.put(None)
                return out
            out.append(line)

    def send(self, text):
        self.proc.stdin.write(text.encode("latin-1"))
        self.proc.stdin.flush()

    def command(self, line):
        """Sends one command line and returns (side, reply)."""
        self.send(line + "\n")
        return self.reply_to(line)

    def reply_to(self, line):
        """Reads the answer to a line sent: the word ExecCmd with the line on
        one line, then the side digit, then the reply."""
        m = self.wait_for(r"^ExecCmd ")
        check(m.string == "ExecCmd " + line, "echo %r for %r" % (m.string, line))
        side = self.next_line()
        check(re.fullmatch(r" [01]", side), "side line %r" % side)
        return int(side), self.next_line()

    def end_status(self, limit=LIMIT):
        try:
            return self.proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()

    # ---- window ----
    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def click(self, pos, times=1):
        self.xdotool("mousemove", "--window", self.window, str(pos[0]), str(pos[1]),
                     "click", "--repeat", str(times), "--delay", "80", "1")

    def click_square(self, name):
        """Clicks the board square named like H2, red at the bottom."""
        col, row = ord(name[0]) - ord("A"), int(name[1])
        self.click(centre(CELLS[("main", 1, row, col)]))

    def key(self, keys):
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", keys)

    def answer_unsaved(self, key="d"):
        """The question before an unsaved game is thrown away: waits for it
        and answers with the key of a button ("d" Don't save, "s" Save,
        Escape Cancel)."""
        self.xdotool("search", "--sync", "--onlyvisible", "--name", "not saved")
        time.sleep(0.3)  # the dialog takes the keyboard focus
        self.xdotool("key", key)

    def close_window(self):
        """The window manager's close request, as the close box sends it."""
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "gui",
                                                     "close_window.py"), self.window],
                       env=self.env, check=True)

    def choose(self, pos, index):
        """Picks entry index of a choice list: open it, then walk its popup
        menu with the keyboard."""
        self.click(pos)
        time.sleep(0.3)
        self.xdotool("key", *(["Down"] * index + ["Return"]))
        time.sleep(0.3)

    def screenshot(self, name):
        """A picture of the screen once painting is done, kept as
        SCREENS/name.png for a person to look at."""
        subprocess.run([os.path.join(SUPPORT, "settled_picture"), "root",
                        os.path.join(SCREENS, name + ".png")], env=self.env, check=True)

    def wait_gone(self):
        """Waits until the X server has dropped the ended program's windows,
        so that the next program's main window is not mistaken for them."""
        end = time.monotonic() + LIMIT
        while subprocess.run(["xdotool", "search", "--name", "^Tavrin$"], env=self.env,
                             capture_output=True).returncode == 0:
            check(time.monotonic() < end, "the ended program's window stays")
            time.sleep(0.05)

    def settle(self):
        """Lets the window handle what was sent to it: a round trip through
        the protocol (an unknown command changes nothing) proves the event
        loop has run past earlier input."""
        self.command("?")


class Session:
    """A fresh program in a scratch working directory; setup(z), when given,
    runs before the test gets the program."""

    def __init__(self, build, setup=None):
        self.build, self.setup = build, setup

    def __enter__(self):
        self.dir = scratch_dir("session")
        self.z = Zorvak(self.build, self.dir)
        if self.setup:
            self.setup(self.z)
        return self.z

    def __exit__(self, *exc):
        self.z.close()
        self.z.wait_gone()
        shutil.rmtree(self.dir, ignore_errors=True)


# ---- a light board tracker: whose pieces stand where --------------------

def square(text):
    return (ord(text[0]) - ord("A")) + 9 * int(text[1])


def initial_sides():
    side = {}
    for r, row in ((0, "RNBAKABNR"), (9, "RNBAKABNR")):
        for c in range(9):
            side[c + 9 * r] = 0 if r == 0 else 1
    for c in (1, 7):
        side[c + 18] = 0
        side[c + 63] = 1
    for c in (0, 2, 4, 6, 8):
        side[c + 27] = 0
        side[c + 54] = 1
    return side


class Tracker:
    """Checks that each move announced on the console moves a piece of the
    side to move and does not capture its own piece."""

    def __init__(self):
        self.side = initial_sides()
        self.moves = []

    def play(self, move):
        m = COORD.search(move)
        check(m, "not a coordinate move: %r" % move)
        a, b = square(m.group(1)), square(m.group(2))
        mover = len(self.moves) & 1
        check(self.side.get(a) == mover, "%s moves no piece of side %d" % (move, mover))
        check(self.side.get(b) != mover, "%s captures its own piece" % move)
        self.side[b] = self.side.pop(a)
        self.moves.append(m.group(1) + "-" + m.group(2))


def run_tests(tests):
    """Runs each (name, function) and prints its result; returns the exit
    status for the script."""
    failed = 0
    for name, fn in tests:
        try:
            fn()
            print("PASS", name)
        except Failure as e:
            failed += 1
            print("FAIL", name, "--", e)
        sys.stdout.flush()
    return 1 if failed else 0
