#!/usr/bin/env python3
"""Checks that xboard's saved game is the one zorvak played, move for move.

Arguments: xboard's PGN, zorvak's standard output (each move made on its
board is written there as a coordinate line such as H2-E2), the least
number of plies a game not yet decided must have, and optionally the
moves, in coordinate form separated by commas, that xboard's game had
before zorvak took it over (zorvak's own game then starts after them).

A game that xboard decided must be there whole, however short; one that
was broken off may differ by the one move still on its way."""
import re
import sys

pgn, out, least = open(sys.argv[1]).read(), open(sys.argv[2]).read(), int(sys.argv[3])
before = [m for m in (sys.argv[4].split(",") if len(sys.argv) > 4 else []) if m]
body = re.sub(r"\{[^}]*\}|\[[^\]]*\]|;[^\n]*", " ", pgn)
sans = [t for t in body.split() if not re.match(r"^(\d+\.+|\*|1-0|0-1|1/2-1/2)$", t)]
ours = [m.groups() for m in re.finditer(r"([A-I])([0-9])-([A-I])([0-9])", out)]
decided = re.search(r'\[Result "(1-0|0-1|1/2-1/2)"\]', pgn)

# A SAN move names the piece (none: a pawn), maybe its file or rank, and
# the target; xboard counts ranks from 0 at red's side, as we do.  Our move
# matches when the piece standing on its origin square (followed on a board
# of our own) and all the squares the SAN names agree.
kinds = {"R": "R", "N": "N", "H": "N", "B": "B", "E": "B", "A": "A", "K": "K", "C": "C", "P": "P"}
start = ["RNBAKABNR", "", ".C.....C.", "P.P.P.P.P", "", "", "p.p.p.p.p", ".c.....c.", "", "rnbakabnr"]
board = {}
for r, row in enumerate(start):
    for c, p in enumerate(row):
        if p != ".":
            board[(c, r)] = p


def play(fc, fr, tc, tr):
    f, t = (ord(fc) - 65, int(fr)), (ord(tc) - 65, int(tr))
    if f not in board:
        sys.exit(f"no piece on {fc}{fr}")
    piece = board.pop(f)
    board[t] = piece
    return piece.upper(), t, f


for m in before:
    play(*re.match(r"([A-I])([0-9])-([A-I])([0-9])$", m).groups())
theirs = sans[len(before):]
n = min(len(theirs), len(ours))
if decided:
    if len(ours) < len(theirs):
        sys.exit(f"xboard decided the game after {len(theirs)} moves; zorvak has {len(ours)}")
elif n < least:
    sys.exit(f"only {len(theirs)} moves saved by xboard and {len(ours)} made by zorvak")
if abs(len(theirs) - len(ours)) > 1:
    sys.exit(f"xboard saved {len(theirs)} moves, zorvak made {len(ours)}")
for i in range(n):
    fc, fr, tc, tr = ours[i]
    piece, t, f = play(fc, fr, tc, tr)
    m = re.match(r"^([RNBEAKCPH]?)([a-i]?)(\d?)x?([a-i])(\d)[+#]?$", theirs[i])
    if not m:
        sys.exit(f"move {i + 1}: cannot read {theirs[i]!r}")
    kind, dfile, drank, tfile, trank = m.groups()
    want = [kinds.get(kind or "P"), chr(97 + t[0]), str(t[1])]
    got = [piece, tfile, trank]
    if dfile and dfile != chr(97 + f[0]) or drank and drank != str(f[1]) or want != got:
        sys.exit(f"move {i + 1}: xboard {theirs[i]}, zorvak {fc}{fr}-{tc}{tr}")
print(f"{n} moves alike{' (a decided game)' if decided else ''}")
