"""Drives the real zorvak program the way a parent process does: it starts
the program on a private virtual display with pipes for standard input and
output, sends protocol lines, reads replies and console lines, and presses
keys and clicks in the window with xdotool.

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

# Screen positions inside the 800x500 window.
DEPTH_DOWN = (455, 290)   # left arrow of the depth counter
DEPTH_UP = (505, 290)     # its right arrow
TIME_DOWN = (555, 290)    # left arrow of the time counter
RED_CHOICE = (475, 340)
BLACK_CHOICE = (575, 340)
BGTHINK = (555, 390)


def button(index):
    """Centre of bottom-row command button index (4 to 15)."""
    return (40 * index + 2 + 20, 465 + 16)


START_BUTTON = button(4)
END_BUTTON = button(7)
SQUARE_BUTTON = button(9)
NEW_BUTTON = button(13)
GOOD_BUTTON = button(10)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


class Display:
    """A private Xvfb server."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            check(chunk, "Xvfb did not start")
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Zorvak:
    def __init__(self, build, workdir, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display.name)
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
        self.click((2 + 6 + 42 * col + 20, 30 + 6 + (83 * (9 - row)) // 2 + 20))

    def key(self, keys):
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", keys)

    def choose(self, pos, index):
        """Picks entry index of a choice list: open it, then walk its popup
        menu with the keyboard."""
        self.click(pos)
        time.sleep(0.3)
        self.xdotool("key", *(["Down"] * index + ["Return"]))
        time.sleep(0.3)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)

    def settle(self):
        """Lets the window handle what was sent to it: a round trip through
        the protocol (an unknown command changes nothing) proves the event
        loop has run past earlier input."""
        self.command("?")


class Session:
    """A fresh program in a scratch working directory on a display of its
    own; setup(z), when given, runs before the test gets the program."""

    def __init__(self, build, setup=None):
        self.build, self.setup = build, setup

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="zorvak-play-")
        self.display = Display()
        self.z = Zorvak(self.build, self.dir, self.display)
        if self.setup:
            self.setup(self.z)
        return self.z

    def __exit__(self, *exc):
        self.z.close()
        self.display.close()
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
