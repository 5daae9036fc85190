#!/usr/bin/env python3
"""Score, time losses and the use of the clock in match series of
tests/integration/xboard_match.sh or uci_match.sh.

    clock_report.py INCREMENT_MS SERIES_DIR...

Reads each series' games.pgn and xboard's debug.log.  Prints tarquen's
score with its standard error (and in Elo), the time losses of each side,
the least clock tarquen had before a move, the median clock at its last move
of a game, and the mean time per move of both sides by phase of the game:
the clock xboard gave before one move less the clock before the next, plus
the increment (the engine's thinking and every delay around it).
"""
import math
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
from check_match import parse_games, read, termination  # noqa: E402

PHASES = ((5, 15), (16, 30), (31, 45), (46, 60), (61, 10000))


def clocks_by_game(debug, engine):
    """The clocks (ms) xboard gave the engine before its moves, per game."""
    games, current = [], None
    for text in re.findall(r"^\d+ >%s ?: (new|time -?\d+)$" % engine, debug, re.M):
        if text == "new":
            current = []
            games.append(current)
        elif current is not None:
            current.append(int(text.split()[1]) * 10)
    return [g for g in games if g]


def first_engine_move(movetext, colour):
    """The number of the first move of colour that carries an engine's
    comment (the moves of the opening carry none)."""
    tokens = re.findall(r"(\d+)\.(\.\.)?|(\{[^}]*\})|([^\s{}]+)", re.sub(r"\([^()]*\)", "", movetext))
    move_number, white_to_move = 1, True
    for number, black, comment, word in tokens:
        if number:
            move_number, white_to_move = int(number), not black
        elif comment:
            if ("Black" if white_to_move else "White") == colour:  # the comment follows its move
                return move_number
        elif not re.match(r"^(1-0|0-1|1/2-1/2|\*)$", word):
            white_to_move = not white_to_move
    return None


def main():
    increment = int(sys.argv[1])
    wins = draws = losses = 0
    forfeits = {"tarquen": 0, "opponent": 0}
    least, ends = {"tarquen": None, "opponent": None}, []
    phase_time = {side: [[] for _ in PHASES] for side in ("tarquen", "opponent")}
    for directory in sys.argv[2:]:
        games = parse_games(read(os.path.join(directory, "games.pgn")))
        debug = read(os.path.join(directory, "debug.log"))
        clocks = {"first": clocks_by_game(debug, "first"), "second": clocks_by_game(debug, "second")}
        for index, (tags, movetext) in enumerate(games):
            result = tags.get("Result", "*")
            if result == "*":
                continue
            colour = "White" if "Tarquen" in tags.get("White", "") else "Black"
            other = "Black" if colour == "White" else "White"
            won = result == ("1-0" if colour == "White" else "0-1")
            lost = result == ("0-1" if colour == "White" else "1-0")
            wins, draws, losses = wins + won, draws + (not won and not lost), losses + lost
            if re.search(r"on time|time forfeit", termination(movetext), re.I):
                forfeits["tarquen" if lost else "opponent"] += 1
            # xboard's first engine is tarquen in every game of these series
            for engine, side, side_colour in (("first", "tarquen", colour), ("second", "opponent", other)):
                if index >= len(clocks[engine]):
                    continue
                times = clocks[engine][index]
                least[side] = min(times) if least[side] is None else min(least[side], min(times))
                if side == "tarquen":
                    ends.append(times[-1])
                start = first_engine_move(movetext, side_colour)
                if start is None:
                    continue
                for k in range(len(times) - 1):
                    used = times[k] - times[k + 1] + increment
                    for p, (low, high) in enumerate(PHASES):
                        if low <= start + k <= high:
                            phase_time[side][p].append(used)
    n = wins + draws + losses
    if n == 0:
        print("no games")
        return 1
    score = (wins + draws / 2) / n
    var = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score ** 2) / n
    err = math.sqrt(var / n)

    def elo(s):
        s = min(max(s, 1e-6), 1 - 1e-6)
        return -400 * math.log10(1 / s - 1)

    print("games %d: tarquen +%d =%d -%d, score %.1f%% +- %.1f%% (Elo %.0f +- %.0f)"
          % (n, wins, draws, losses, 100 * score, 100 * err, elo(score), (elo(score + err) - elo(score - err)) / 2))
    print("time losses: tarquen %d, opponent %d" % (forfeits["tarquen"], forfeits["opponent"]))
    if ends:
        print("tarquen's clock: least before a move %.2f s; at its last move of a game median %.2f s, "
              "under 1 s in %d of %d games" % (least["tarquen"] / 1000, statistics.median(ends) / 1000,
                                             sum(1 for e in ends if e < 1000), len(ends)))
    if least["opponent"] is not None:
        print("the opponent's clock: least before a move %.2f s" % (least["opponent"] / 1000))
    for side in ("tarquen", "opponent"):
        cells = ["%d-%s: %s" % (low, high if high < 10000 else "", "%.0f ms" % statistics.mean(t) if t else "-")
                 for (low, high), t in zip(PHASES, phase_time[side])]
        print("time per move, %s: %s" % (side, ", ".join(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
