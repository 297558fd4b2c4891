#!/usr/bin/env python3
"""A tiny NBoard engine for the host's tests.  It plays the first legal
square (a1, b1, ..., h8).  argv[1] chooses how it behaves:
  good     answers as the protocol asks, with search lines and an eval
  valued   the same, its eval a function of the position (see value()), and
           with 8 or fewer empty squares "solved": its search line at depth
           100% and the disc margin as its eval
  win-loss like valued, but a win/loss solve (depth 100%W) near the end
  illegal  answers go with an occupied square
  die      exits with status 3 at the first go (after a line on stderr)
  hang     starts a helper process, then never answers go
  garbage  answers go with "=== " and no move
Every line it reads is appended to $FAKE_LOG when that is set; its pid to
$FAKE_PID."""
import re
import sys

from fake_board import Board, parse_square, square_name
from fake_peer import MODE, die_or_hang, lines

board = Board()


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def play(move):
    if move.lower() in ("pa", "pass", "--"):
        board.to_move = board.other(board.to_move)
        return True
    square = parse_square(move)
    return bool(square) and board.play(board.to_move, *square)


def set_game(ggf):
    found = re.search(r"BO\[8\s*([^\]]*)\]", ggf)
    cells = re.sub(r"\s", "", found.group(1))
    board.set_board(cells[:64], cells[64])
    for colour, value in re.findall(r"\b([BW])\[([^\]]*)\]", ggf):
        play(value.split("/")[0])


def value():
    """The eval of the valued modes, from the side to move: the disc margin
    and a quarter of the mobility margin, or the disc margin alone and the
    depth 100% (or 100%W) with 8 or fewer empty squares."""
    own, other = board.to_move, board.other(board.to_move)
    margin = sum(1 if c == own else -1 for c in board.cells.values())
    if 64 - len(board.cells) <= 8:
        return "%.2f" % margin, "100%W" if MODE == "win-loss" else "100%"
    mobility = len(board.legal(own)) - len(board.legal(other))
    return "%.2f" % (margin + mobility / 4), "6"


for line in lines():
    words = line.split()
    if not words:
        continue
    command = words[0]
    if command == "nboard":
        say("set myname FakeNBoard")
    elif command == "set" and len(words) > 2 and words[1] == "game":
        set_game(line)
    elif command == "move" and len(words) > 1:
        play(words[1].split("/")[0])
    elif command == "ping":
        say("pong " + words[1])
    elif command == "go":
        die_or_hang("fake_nboard")
        if MODE == "garbage":
            say("=== ")
            continue
        if MODE == "illegal":
            say("=== D4")
            continue
        moves = board.legal(board.to_move)
        if not moves:
            say("=== PA")
            continue
        move = square_name(moves[0]).upper()
        evaluation, depth = value() if MODE in ("valued", "win-loss") else ("1.50", "4")
        say("status thinking")
        say("search " + move + " " + evaluation + " 0 " + depth)
        say("=== " + move + "/" + evaluation + "/0.01")
    elif command == "quit":
        break
