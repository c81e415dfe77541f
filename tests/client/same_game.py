#!/usr/bin/env python3
"""Checks that xboard's saved game is the one zorvak played, move for move.

Arguments: xboard's PGN, zorvak's standard output (each move made on its
board is written there as a coordinate line such as H2-E2), the least
number of plies a game not yet decided must have, and optionally the FEN
of the position zorvak took over from xboard's board mid-game: its game
then starts there, at a later move of xboard's.

A game that xboard decided must be there whole, however short; one that
was broken off may differ by the one move still on its way."""
import re
import sys

pgn, out, least = open(sys.argv[1]).read(), open(sys.argv[2]).read(), int(sys.argv[3])
fen = sys.argv[4] if len(sys.argv) > 4 else ""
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
if fen:
    board = {}
    for i, row in enumerate(fen.split()[0].split("/")):
        c = 0
        for ch in row:
            if ch.isdigit():
                c += int(ch)
            else:
                board[(c, 9 - i)] = {"E": "B", "H": "N"}.get(ch.upper(), ch.upper())
                board[(c, 9 - i)] = board[(c, 9 - i)] if ch.isupper() else board[(c, 9 - i)].lower()
                c += 1


def compare(theirs, board):
    """None when zorvak's moves are xboard's, else what differs."""
    board = dict(board)
    n = min(len(theirs), len(ours))
    if decided:
        if len(ours) < len(theirs):
            return f"xboard decided the game after {len(theirs)} moves; zorvak has {len(ours)}"
    elif n < least:
        return f"only {len(theirs)} moves saved by xboard and {len(ours)} made by zorvak"
    if abs(len(theirs) - len(ours)) > 1:
        return f"xboard saved {len(theirs)} moves, zorvak made {len(ours)}"
    for i in range(n):
        fc, fr, tc, tr = ours[i]
        f, t = (ord(fc) - 65, int(fr)), (ord(tc) - 65, int(tr))
        if f not in board:
            return f"move {i + 1}: no piece on {fc}{fr}"
        piece = board.pop(f)
        board[t] = piece
        piece = piece.upper()
        m = re.match(r"^([RNBEAKCPH]?)([a-i]?)(\d?)x?([a-i])(\d)[+#]?$", theirs[i])
        if not m:
            return f"move {i + 1}: cannot read {theirs[i]!r}"
        kind, dfile, drank, tfile, trank = m.groups()
        want = [kinds.get(kind or "P"), chr(97 + t[0]), str(t[1])]
        got = [piece, tfile, trank]
        if dfile and dfile != chr(97 + f[0]) or drank and drank != str(f[1]) or want != got:
            return f"move {i + 1}: xboard {theirs[i]}, zorvak {fc}{fr}-{tc}{tr}"
    return None


# Taken over mid-game, xboard's game goes on where zorvak's begins: as many
# moves before its end as zorvak made, give or take the one on its way.
skips = [0]
if fen:
    d = len(sans) - len(ours)
    skips = [k for k in (d, d + 1, d - 1) if k >= 0]
errors = [compare(sans[k:], board) for k in skips]
if None not in errors:
    sys.exit(errors[0])
print(f"{min(len(sans), len(ours))} moves alike{' (a decided game)' if decided else ''}")
