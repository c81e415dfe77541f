#!/usr/bin/env python3
"""A Xiangqi board page served from 127.0.0.1, its replies from a real engine.

The page (board.html, board.js) draws the board, takes moves by clicks and
checks them; this server keeps the game, asks fairy-stockfish (its xiangqi
variant, over UCI) for the page's moves and keeps the record.

  serve.py --port-file FILE [--engine red|black] [--seed N] [--max-plies N] [--log FILE]

The port it listens on is written to FILE once it listens; with --log each
engine move is written there with the time it went to the page.

  GET  /            the page
  GET  /state       {"moves": [...], "result": ..., "engine": side} as JSON
  GET  /moves       the moves played, one a line in the form H2-E2
                    (files A..I, ranks 0..9 from red's side), then a line
                    "result R" once the game is over
  POST /move        body "h3e3" (UCI): the page's user moved; the answer is
                    the engine's reply in UCI, or "" when none is due
  POST /first       the engine's first move when it plays red

The engine thinks for a time picked per move: a fast reply (depth 1, a few
milliseconds) one time in four, otherwise 50 to 500 ms; the wait is the
engine's own search, the server adds none.
"""
import argparse
import http.server
import json
import os
import random
import subprocess
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Engine:
    def __init__(self):
        self.proc = subprocess.Popen(["/usr/games/fairy-stockfish"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        self.send("setoption name UCI_Variant value xiangqi")
        self.send("isready")
        self.wait_for("readyok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, word):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("fairy-stockfish ended")
            if line.startswith(word):
                return line.split()

    def reply(self, moves, rng):
        self.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        self.send("go depth 1" if rng.random() < 0.25 else "go movetime %d" % rng.randint(50, 500))
        words = self.wait_for("bestmove")
        return None if len(words) < 2 or words[1] in ("(none)", "0000") else words[1]


def coordinate(uci):
    """h3e3 -> H2-E2: our ranks count from 0."""
    import re
    f1, r1, f2, r2 = re.fullmatch(r"([a-i])(\d+)([a-i])(\d+)", uci).groups()
    return "%s%d-%s%d" % (f1.upper(), int(r1) - 1, f2.upper(), int(r2) - 1)


class Game:
    def __init__(self, engine_side, seed, max_plies, log):
        self.engine = Engine()
        self.engine_side = engine_side
        self.rng = random.Random(seed)
        self.max_plies = max_plies
        self.moves = []
        self.result = None
        self.lock = threading.Lock()
        self.log = open(log, "a", buffering=1) if log else None

    def engine_to_move(self):
        return (len(self.moves) % 2 == 0) == (self.engine_side == "red")

    def finish(self, result):
        self.result = self.result or result

    def answer(self):
        """The engine's move when it is to move, or None."""
        if self.result or not self.engine_to_move():
            return None
        move = self.engine.reply(self.moves, self.rng)
        if move is None:  # no legal move: the side to move has lost
            self.finish("0-1" if len(self.moves) % 2 == 0 else "1-0")
            return None
        self.moves.append(move)
        if self.log:
            self.log.write("%.3f %s\n" % (time.time(), coordinate(move)))
        return move

    def played(self, move):
        with self.lock:
            if self.result or self.engine_to_move():
                return None
            self.moves.append(move)
            if len(self.moves) >= self.max_plies:
                self.finish("1/2-1/2")
            return self.answer()

    def first(self):
        with self.lock:
            return self.answer() if not self.moves else None


class Handler(http.server.BaseHTTPRequestHandler):
    game = None

    def log_message(self, *args):
        pass

    def reply(self, body, kind="text/plain; charset=utf-8", status=200):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        g = self.game
        if self.path in ("/", "/board.html"):
            self.reply(open(os.path.join(HERE, "board.html"), encoding="utf-8").read(), "text/html; charset=utf-8")
        elif self.path == "/board.js":
            self.reply(open(os.path.join(HERE, "board.js"), encoding="utf-8").read(), "application/javascript")
        elif self.path == "/state":
            with g.lock:
                self.reply(json.dumps({"moves": g.moves, "result": g.result, "engine": g.engine_side}),
                           "application/json")
        elif self.path == "/moves":
            with g.lock:
                lines = [coordinate(m) for m in g.moves] + (["result " + g.result] if g.result else [])
            self.reply("".join(line + "\n" for line in lines))
        else:
            self.reply("no such page\n", status=404)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        g = self.game
        if self.path == "/move":
            self.reply(g.played(body.strip()) or "")
        elif self.path == "/first":
            self.reply(g.first() or "")
        elif self.path == "/over":  # the page found the side to move without a move
            with g.lock:
                g.finish(body.strip())
            self.reply("")
        else:
            self.reply("no such action\n", status=404)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--engine", choices=("red", "black"), default="black")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-plies", type=int, default=300)
    ap.add_argument("--log")
    args = ap.parse_args()
    Handler.game = Game(args.engine, args.seed, args.max_plies, args.log)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(args.port_file + ".part", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(args.port_file + ".part", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
