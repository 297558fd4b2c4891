#!/usr/bin/env python3
"""A tiny GTP engine for the host's tests.  It plays the first legal square
(a1, b1, ..., h8).  argv[1] chooses how it behaves:
  good     answers as GTP asks; "play C pass" accepted
  nopass   refuses "play C pass" and reads a move of the same colour as an
           implied pass (as gtp-rhino does)
  illegal  answers genmove with an occupied square
  die      exits with status 3 at the first genmove (after a line on stderr)
  hang     starts a helper process, then never answers genmove
  garbage  answers genmove with a line that is not GTP
Every command it reads is appended to $FAKE_LOG when that is set; its pid to
$FAKE_PID."""
import sys

from fake_board import Board, parse_square, square_name
from fake_peer import MODE, die_or_hang, lines

board = Board()


def answer(ident, text, ok=True):
    sys.stdout.write(("=" if ok else "?") + ident + (" " + text if text else "") + "\n\n")
    sys.stdout.flush()


def colour_of(word):
    word = word.lower()
    return {"b": "b", "black": "b", "w": "w", "white": "w"}.get(word)


def implied_pass(colour):
    """A move for the side not to move is a pass by the side to move, if it must."""
    if colour != board.to_move and not board.legal(board.to_move):
        board.to_move = colour
    return colour == board.to_move


for line in lines():
    words = line.split()
    if not words:
        continue
    ident = ""
    if words[0].isdigit():
        ident = words.pop(0)
    if not words:
        continue
    command, args = words[0], words[1:]
    if command == "protocol_version":
        answer(ident, "2")
    elif command == "name":
        answer(ident, "Fake GTP")
    elif command == "version":
        answer(ident, MODE)
    elif command == "list_commands":
        answer(ident, "\n".join(["protocol_version", "name", "version", "list_commands",
                                 "list_games", "set_game", "boardsize", "clear_board", "play",
                                 "genmove", "time_settings", "quit"]))
    elif command == "list_games":
        answer(ident, "Othello")
    elif command == "set_game":
        answer(ident, "", ok=bool(args) and args[0].lower() == "othello")
    elif command == "boardsize":
        answer(ident, "" if args == ["8"] else "unacceptable size", ok=args == ["8"])
    elif command in ("clear_board", "komi", "time_settings", "time_left"):
        if command == "clear_board":
            board.reset()
        answer(ident, "")
    elif command == "play" and len(args) == 2 and colour_of(args[0]):
        colour = colour_of(args[0])
        if args[1].lower() == "pass":
            if MODE == "nopass" or board.legal(colour) or colour != board.to_move:
                answer(ident, "illegal move", ok=False)
            else:
                board.to_move = board.other(colour)
                answer(ident, "")
            continue
        square = parse_square(args[1])
        if square and implied_pass(colour) and board.play(colour, *square):
            answer(ident, "")
        else:
            answer(ident, "illegal move", ok=False)
    elif command == "genmove" and len(args) == 1 and colour_of(args[0]):
        colour = colour_of(args[0])
        implied_pass(colour)
        die_or_hang("fake_gtp")
        if MODE == "garbage":
            sys.stdout.write("I think I will play somewhere nice\n\n")
            sys.stdout.flush()
            continue
        moves = board.legal(colour)
        if MODE == "illegal":
            answer(ident, "d4")
            continue
        if not moves:
            board.to_move = board.other(colour)
            answer(ident, "pass")
            continue
        board.play(colour, *moves[0])
        answer(ident, square_name(moves[0]).upper())
    elif command == "quit":
        answer(ident, "")
        break
    else:
        answer(ident, "unknown command", ok=False)
