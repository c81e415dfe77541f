#!/usr/bin/env python3
"""Writes a PGN collection of games zorvak-engine plays against itself.

Each game opens with a few random legal moves (so the games differ), then
the engine chooses every move at a low depth, now and then replaced by a
random one; a game ends when the side to move has no move (it lost) or
after a number of plies, when the engine's score decides: a win beyond a
margin, otherwise a draw.  Workers run side by side, one engine each.

  tools/selfplay_pgn.py ENGINE GAMES OUT.pgn [--plies 60] [--workers 4] [--seed 1]
"""
import argparse
import multiprocessing
import random
import subprocess


class Engine:
    def __init__(self, path, workdir):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, cwd=workdir)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, prefix):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("the engine ended")
            lines.append(line.strip())
            if line.startswith(prefix):
                return lines

    def legal_moves(self, moves):
        self.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        self.send("perft 1")
        return [l.split(":")[0] for l in self.until("Nodes searched")[:-1]]

    def best(self, moves, depth):
        self.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        self.send("go depth %d" % depth)
        lines = self.until("bestmove")
        score = 0
        for l in lines:
            w = l.split()
            if w and w[0] == "info" and "score" in w:
                score = int(w[w.index("score") + 1])
        return lines[-1].split()[1], score


def play(args):
    worker, games, engine, plies, seed, out = args
    rng = random.Random(seed * 1000 + worker)
    import tempfile
    with tempfile.TemporaryDirectory() as workdir:  # no learning base: no book
        e = Engine(engine, workdir)
        with open(out, "w") as f:
            for g in range(games):
                moves, result = [], "1/2-1/2"
                opening = rng.randint(2, 6)
                score = 0
                for ply in range(plies):
                    legal = e.legal_moves(moves)
                    if not legal:
                        result = "0-1" if ply % 2 == 0 else "1-0"
                        break
                    if ply < opening or rng.random() < 0.08:
                        move = rng.choice(legal)
                    else:
                        move, score = e.best(moves, 1)
                        if move not in legal:
                            move = rng.choice(legal)
                    moves.append(move)
                else:
                    # score is from the side that made the last engine move.
                    red = score if len(moves) % 2 == 1 else -score
                    result = "1-0" if red > 300 else "0-1" if red < -300 else "1/2-1/2"
                f.write('[Event "self-play"]\n[Site "?"]\n[Date "????.??.??"]\n')
                f.write('[Round "%d.%d"]\n[White "Zorvak"]\n[Black "Zorvak"]\n' % (worker, g + 1))
                f.write('[Result "%s"]\n[Variant "xiangqi"]\n[Format "ICCS"]\n\n' % result)
                text = ""
                for i, m in enumerate(moves):
                    text += ("%d. " % (i // 2 + 1) if i % 2 == 0 else "") + m + " "
                f.write(text + result + "\n\n")
        e.send("quit")
    return out


def main():
    a = argparse.ArgumentParser()
    a.add_argument("engine")
    a.add_argument("games", type=int)
    a.add_argument("out")
    a.add_argument("--plies", type=int, default=60)
    a.add_argument("--workers", type=int, default=4)
    a.add_argument("--seed", type=int, default=1)
    o = a.parse_args()
    per = [o.games // o.workers + (1 if w < o.games % o.workers else 0) for w in range(o.workers)]
    jobs = [(w, per[w], o.engine, o.plies, o.seed, "%s.part%d" % (o.out, w)) for w in range(o.workers)]
    with multiprocessing.Pool(o.workers) as pool:
        parts = pool.map(play, jobs)
    with open(o.out, "w") as f:
        for p in parts:
            with open(p) as part:
                f.write(part.read())
    import os
    for p in parts:
        os.remove(p)


if __name__ == "__main__":
    main()
