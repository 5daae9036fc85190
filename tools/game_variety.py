#!/usr/bin/env python3
"""How many games of match series repeat another game move for move.

    game_variety.py GAMES.pgn...

Prints the number of games, of distinct games (the same moves from the same
start), the share of games that repeat an earlier one, and how often each
line of the first PLIES (6) plies was played.
"""
import collections
import re
import sys

PLIES = 6


def games_of(text):
    for block in re.split(r"\n(?=\[Event )", text.strip()):
        if not block.strip():
            continue
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
        body = "\n".join(line for line in block.split("\n") if not line.startswith("["))
        body = re.sub(r"\{[^}]*\}", " ", body)
        body = re.sub(r"\([^()]*\)", " ", body)
        moves = [w for w in body.split() if not re.match(r"^(\d+\.+|1-0|0-1|1/2-1/2|\*)$", w)]
        yield tags.get("FEN", "start"), tuple(moves)


def main():
    games = []
    for path in sys.argv[1:]:
        with open(path, encoding="latin-1") as handle:
            games += list(games_of(handle.read()))
    distinct = set(games)
    repeats = len(games) - len(distinct)
    share = 100.0 * repeats / len(games) if games else 0.0
    print("games %d, distinct %d, repeats of an earlier game %d (%.1f%%)" % (len(games), len(distinct), repeats, share))
    openings = collections.Counter(" ".join(moves[:PLIES]) for _, moves in games)
    print("distinct lines of the first %d plies: %d" % (PLIES, len(openings)))
    for line, count in openings.most_common(5):
        print("  %3d  %s" % (count, line))


if __name__ == "__main__":
    main()
