// A Xiangqi board: drawn on a canvas, moved by clicks (the origin, then the
// target, or a press on the origin released on the target), its moves
// checked by the rules, the other side's replies from the server.
"use strict";

const PITCH = 56, MARGIN = 36, RADIUS = 25;
const canvas = document.getElementById("board");
const pen = canvas.getContext("2d");
const statusLine = document.getElementById("status");

// board[row * 9 + col]; row 0 is red's back rank.  Upper case red, lower
// case black: K king, A advisor, B elephant, N knight, R rook, C cannon, P pawn.
const START = ["RNBAKABNR", ".........", ".C.....C.", "P.P.P.P.P", ".........",
               ".........", "p.p.p.p.p", ".c.....c.", ".........", "rnbakabnr"];
const NAMES = { K: "帥", A: "仕", B: "相", N: "傌", R: "俥", C: "炮", P: "兵",
                k: "將", a: "士", b: "象", n: "馬", r: "車", c: "砲", p: "卒" };
let board = [], toMove = 0, lastMove = null, selected = -1, waiting = false;
let engineSide = 1, result = null, pressedAt = -1;

const isRed = (p) => p !== "." && p === p.toUpperCase();
const sideOf = (p) => (p === "." ? -1 : isRed(p) ? 0 : 1);
const at = (r, c) => (r < 0 || r > 9 || c < 0 || c > 8 ? null : board[r * 9 + c]);
const inPalace = (r, c, side) => c >= 3 && c <= 5 && (side === 0 ? r <= 2 : r >= 7);
const ownHalf = (r, side) => (side === 0 ? r <= 4 : r >= 5);

function reset() {
  board = [];
  for (const row of START) for (const ch of row) board.push(ch);
  toMove = 0; lastMove = null; selected = -1;
}

// The moves of the piece on `sq` by its movement rule, checks aside.
function pieceMoves(sq) {
  const p = board[sq], side = sideOf(p), r = Math.floor(sq / 9), c = sq % 9, out = [];
  const add = (tr, tc) => {
    const q = at(tr, tc);
    if (q !== null && sideOf(q) !== side) out.push(tr * 9 + tc);
  };
  const kind = p.toUpperCase();
  if (kind === "K" || kind === "A") {
    const steps = kind === "K" ? [[1, 0], [-1, 0], [0, 1], [0, -1]] : [[1, 1], [1, -1], [-1, 1], [-1, -1]];
    for (const [dr, dc] of steps) if (inPalace(r + dr, c + dc, side)) add(r + dr, c + dc);
  } else if (kind === "B") {
    for (const [dr, dc] of [[2, 2], [2, -2], [-2, 2], [-2, -2]])
      if (ownHalf(r + dr, side) && at(r + dr / 2, c + dc / 2) === ".") add(r + dr, c + dc);
  } else if (kind === "N") {
    for (const [dr, dc, lr, lc] of [[2, 1, 1, 0], [2, -1, 1, 0], [-2, 1, -1, 0], [-2, -1, -1, 0],
                                    [1, 2, 0, 1], [-1, 2, 0, 1], [1, -2, 0, -1], [-1, -2, 0, -1]])
      if (at(r + lr, c + lc) === ".") add(r + dr, c + dc);
  } else if (kind === "R" || kind === "C") {
    for (const [dr, dc] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      let tr = r + dr, tc = c + dc, screens = 0;
      for (; at(tr, tc) !== null; tr += dr, tc += dc) {
        const q = at(tr, tc);
        if (kind === "R") {
          add(tr, tc);
          if (q !== ".") break;
        } else if (q === ".") {
          if (screens === 0) add(tr, tc);
        } else if (++screens === 2) {
          add(tr, tc);
          break;
        }
      }
    }
  } else if (kind === "P") {
    const ahead = side === 0 ? 1 : -1;
    add(r + ahead, c);
    if (!ownHalf(r, side)) { add(r, c - 1); add(r, c + 1); }
  }
  return out;
}

function kingOf(side) { return board.indexOf(side === 0 ? "K" : "k"); }

// Whether `side`'s king is attacked, the two kings facing each other included.
function inCheck(side) {
  const king = kingOf(side), other = kingOf(1 - side);
  if (king % 9 === other % 9) {
    let clear = true;
    for (let s = Math.min(king, other) + 9; s < Math.max(king, other); s += 9) if (board[s] !== ".") clear = false;
    if (clear) return true;
  }
  for (let s = 0; s < 90; s++)
    if (sideOf(board[s]) === 1 - side && pieceMoves(s).includes(king)) return true;
  return false;
}

function legal(from, to) {
  if (sideOf(board[from]) !== toMove || !pieceMoves(from).includes(to)) return false;
  const taken = board[to];
  board[to] = board[from]; board[from] = ".";
  const ok = !inCheck(toMove);
  board[from] = board[to]; board[to] = taken;
  return ok;
}

function hasMove() {
  for (let s = 0; s < 90; s++)
    if (sideOf(board[s]) === toMove) for (const t of pieceMoves(s)) if (legal(s, t)) return true;
  return false;
}

function play(from, to) {
  board[to] = board[from]; board[from] = ".";
  toMove = 1 - toMove; lastMove = [from, to]; selected = -1;
}

// UCI squares: files a..i, ranks 1..10 from red's side.
const uciOf = (sq) => "abcdefghi"[sq % 9] + (Math.floor(sq / 9) + 1);
function squareOf(text) { return (parseInt(text.slice(1), 10) - 1) * 9 + "abcdefghi".indexOf(text[0]); }
function playUci(move) {
  const m = move.match(/^([a-i]\d+)([a-i]\d+)$/);
  play(squareOf(m[1]), squareOf(m[2]));
}

// ---- drawing --------------------------------------------------------------
const px = (c) => MARGIN + c * PITCH;
const py = (r) => MARGIN + (9 - r) * PITCH;

function line(x1, y1, x2, y2) { pen.beginPath(); pen.moveTo(x1, y1); pen.lineTo(x2, y2); pen.stroke(); }

function drawBoard() {
  pen.fillStyle = "#e3b86c";
  pen.fillRect(0, 0, canvas.width, canvas.height);
  pen.strokeStyle = "#5a3512"; pen.lineWidth = 2;
  pen.strokeRect(px(0) - 6, py(9) - 6, 8 * PITCH + 12, 9 * PITCH + 12);
  pen.lineWidth = 1.5;
  for (let r = 0; r <= 9; r++) line(px(0), py(r), px(8), py(r));
  for (let c = 0; c <= 8; c++) {
    if (c === 0 || c === 8) line(px(c), py(0), px(c), py(9));
    else { line(px(c), py(0), px(c), py(4)); line(px(c), py(5), px(c), py(9)); }
  }
  for (const [r1, r2] of [[0, 2], [7, 9]]) { line(px(3), py(r1), px(5), py(r2)); line(px(5), py(r1), px(3), py(r2)); }
  pen.fillStyle = "#5a3512"; pen.font = "30px 'AR PL UMing TW', serif";
  pen.textAlign = "center"; pen.textBaseline = "middle";
  pen.fillText("楚 河", px(2), (py(4) + py(5)) / 2);
  pen.fillText("漢 界", px(6), (py(4) + py(5)) / 2);
}

function drawPiece(sq) {
  const p = board[sq], x = px(sq % 9), y = py(Math.floor(sq / 9));
  pen.beginPath(); pen.arc(x, y, RADIUS, 0, 2 * Math.PI);
  pen.fillStyle = "#f7e7c4"; pen.fill();
  pen.lineWidth = 3; pen.strokeStyle = isRed(p) ? "#b3160f" : "#1c1c1c"; pen.stroke();
  pen.beginPath(); pen.arc(x, y, RADIUS - 5, 0, 2 * Math.PI); pen.lineWidth = 1; pen.stroke();
  pen.fillStyle = isRed(p) ? "#b3160f" : "#1c1c1c";
  pen.font = "bold 28px 'AR PL UMing TW', serif"; pen.textAlign = "center"; pen.textBaseline = "middle";
  pen.fillText(NAMES[p], x, y + 1);
}

// Corner brackets round a point, as many boards mark the last move.
function mark(sq, colour) {
  const x = px(sq % 9), y = py(Math.floor(sq / 9)), d = RADIUS + 3, l = 9;
  pen.strokeStyle = colour; pen.lineWidth = 3;
  for (const [sx, sy] of [[-1, -1], [1, -1], [-1, 1], [1, 1]]) {
    line(x + sx * d, y + sy * d, x + sx * (d - l), y + sy * d);
    line(x + sx * d, y + sy * d, x + sx * d, y + sy * (d - l));
  }
}

function draw() {
  drawBoard();
  if (lastMove) {
    const [from, to] = lastMove;
    pen.beginPath(); pen.arc(px(from % 9), py(Math.floor(from / 9)), 6, 0, 2 * Math.PI);
    pen.fillStyle = "#2a6fd6"; pen.fill();
  }
  for (let s = 0; s < 90; s++) if (board[s] !== ".") drawPiece(s);
  if (lastMove) mark(lastMove[1], "#2a6fd6");
  if (selected >= 0) mark(selected, "#18a33a");
  const names = { "1-0": "紅勝", "0-1": "黑勝", "1/2-1/2": "和棋" };
  statusLine.textContent = result ? "對局結束：" + names[result] : (toMove === 0 ? "紅方走" : "黑方走");
}

// ---- play -----------------------------------------------------------------
async function post(path, body) {
  const answer = await fetch(path, { method: "POST", body: body || "" });
  return (await answer.text()).trim();
}

async function refreshResult() {
  result = (await (await fetch("/state")).json()).result;
}

// Ends the game here when the side to move has no move (it has lost).
async function checkOver() {
  if (!result && !hasMove()) {
    result = toMove === 0 ? "0-1" : "1-0";
    await post("/over", result);
  }
}

async function userMove(from, to) {
  play(from, to);
  draw();
  waiting = true;
  try {
    // The server records the move first; its engine says when it has no
    // answer, a mate or a stalemate of its side.
    const reply = await post("/move", uciOf(from) + uciOf(to));
    if (reply) playUci(reply);
    await refreshResult();
    await checkOver();
  } finally {
    waiting = false;
    draw();
  }
}

function pointAt(event) {
  const box = canvas.getBoundingClientRect();
  const c = Math.round((event.clientX - box.left - MARGIN) / PITCH);
  const r = 9 - Math.round((event.clientY - box.top - MARGIN) / PITCH);
  return c < 0 || c > 8 || r < 0 || r > 9 ? -1 : r * 9 + c;
}

function mayMove() { return !waiting && !result && toMove !== engineSide; }

canvas.addEventListener("mousedown", (event) => {
  const sq = pointAt(event);
  pressedAt = sq;
  if (sq < 0 || !mayMove()) return;
  if (selected >= 0 && legal(selected, sq)) { userMove(selected, sq); return; }
  selected = sideOf(board[sq]) === toMove ? sq : -1;
  draw();
});

// A press on a piece released on another point is a move too.
canvas.addEventListener("mouseup", (event) => {
  const sq = pointAt(event);
  if (sq < 0 || sq === pressedAt || !mayMove() || selected < 0 || selected !== pressedAt) return;
  if (legal(selected, sq)) userMove(selected, sq);
});

async function start() {
  reset();
  const state = await (await fetch("/state")).json();
  engineSide = state.engine === "red" ? 0 : 1;
  for (const m of state.moves) playUci(m);
  result = state.result;
  draw();
  if (!result && toMove === engineSide) {
    waiting = true;
    const reply = await post("/first");
    if (reply) playUci(reply);
    waiting = false;
    draw();
  }
}
start();
