#!/usr/bin/env python3
"""Castling from set-up positions: judges the PGN of one match series.

    check_castling.py SERIES_DIR

xboard sets up every game of the series from a position file with edit
mode.  Where the position gives tarquen's side a castling right, tarquen
must be able to castle: the series fails when tarquen castled in none of
those games, and whenever it castled where its position had no right.
"""
import os
import re
import sys


def games(pgn):
    for block in re.split(r"\n(?=\[Event )", pgn.strip()):
        if block.strip():
            tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
            movetext = " ".join(line for line in block.split("\n") if not line.startswith("["))
            yield tags, movetext


def san_moves(movetext):
    text = re.sub(r"\{[^}]*\}|\([^)]*\)", " ", movetext)
    result = []
    for word in text.split():
        word = re.sub(r"^\d+\.+", "", word)
        if word and not re.match(r"^(1-0|0-1|1/2-1/2|\*)$", word):
            result.append(word)
    return result


def main(directory):
    with open(os.path.join(directory, "games.pgn"), encoding="latin-1") as handle:
        pgn = handle.read()
    with_right = castled = 0
    problems = []
    for number, (tags, movetext) in enumerate(games(pgn), 1):
        colour = "w" if "Tarquen" in tags.get("White", "") else "b"
        fen = tags.get("FEN", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1").split()
        first = fen[1]
        rights = fen[2] if len(fen) > 2 else "-"
        mine = "KQ" if colour == "w" else "kq"
        has_right = any(r in rights for r in mine)
        moves = san_moves(movetext)
        # Tarquen's moves: every second one, from its first turn on.
        start = 0 if first == colour else 1
        own = moves[start::2]
        castles = [m for m in own if m.rstrip("+#").rstrip("!?") in ("O-O", "O-O-O")]
        print("  game %d: tarquen %s, rights %s, %d moves, castled: %s"
              % (number, "White" if colour == "w" else "Black", rights, len(own), " ".join(castles) or "no"))
        if has_right:
            with_right += 1
            castled += 1 if castles else 0
        elif castles:
            problems.append("game %d: tarquen castled without a right in its position" % number)
    if with_right == 0:
        problems.append("no game gave tarquen a castling right")
    elif castled == 0:
        problems.append("tarquen castled in none of the %d games that gave it the right" % with_right)
    print("castling from set-up positions: %d of %d games with the right" % (castled, with_right))
    for problem in problems:
        print("  FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
