#!/usr/bin/env python3
"""Judges one match series of uci_match.sh (tarquen through polyglot).

    check_uci_match.py SERIES_DIR GAMES

Fails on: fewer games than expected or a game without a result, an illegal
move, a time forfeit by tarquen, a crash, a tarquen process that did not end
with status 0 or wrote on its error stream, an allocation counter not 0 at
exit, a line after uciok that is not UCI, an error tarquen reported about
what polyglot sent (a refused position, option or command), a series that hung.
"""
import glob
import os
import re
import sys

from check_match import judge_games, parse_games, read

UCI_LINE = re.compile(r"^(id |option |uciok$|readyok$|bestmove |info )")
COMPLAINT = re.compile(r"^info string (bad FEN|illegal move|unknown option|bad value|unknown command|position|go:|line longer)")


def main(directory, expected_games):
    name = os.path.basename(directory.rstrip("/"))
    problems = []
    if os.path.exists(os.path.join(directory, "hung")):
        problems.append("the series did not finish: " + read(os.path.join(directory, "hung")).strip())
    games = parse_games(read(os.path.join(directory, "games.pgn")))
    debug = read(os.path.join(directory, "debug.log"))
    xboard_messages = read(os.path.join(directory, "xboard.log"))
    score = re.search(r"final score (\d+)-(\d+)-(\d+)", xboard_messages)
    played = sum(int(n) for n in score.groups()) if score else len(games)
    if played < expected_games:
        problems.append("%d games played, %d expected" % (played, expected_games))

    # Draw claims are the GUI's business in UCI.
    tally, illegal, forfeits, _ = judge_games(games, problems, check_claims=False)
    for line in re.findall(r"^.*(?:exited unexpectedly|Illegal move|illegal move).*$", xboard_messages + debug, re.M):
        if "<second" not in line:
            problems.append("xboard: %s" % line.strip()[:200])

    # Every tarquen process: only UCI lines after uciok, no complaint about
    # polyglot's commands, status 0, the counters at 0 at the end of input.
    processes = sorted(glob.glob(os.path.join(directory, "engine-*.out")))
    crashes = 0
    moves = 0
    for out in processes:
        base = out[:-4]
        text = read(out)
        label = os.path.basename(base)
        status = read(base + ".status").strip()
        errors = read(base + ".err").strip()
        lines = text.split("\n")
        if "uciok" not in lines:
            problems.append("%s never answered uci" % label)
            continue
        for line in lines[lines.index("uciok") + 1:]:
            if line and not UCI_LINE.match(line):
                problems.append("%s: not a UCI line after uciok: %r" % (label, line[:100]))
                break
            if COMPLAINT.match(line):
                problems.append("%s: %s" % (label, line[:160]))
        moves += sum(1 for line in lines if line.startswith("bestmove "))
        ended = re.search(r"info string Allocated path moves: \d+\s*$", text) is not None
        if status == "" and not ended:
            problems.append("%s did not end by itself" % label)
        elif status not in ("", "0"):
            crashes += 1
            problems.append("%s ended with status %s" % (label, status))
        if errors:
            problems.append("%s wrote on its error stream: %s" % (label, errors[:300]))
        for counter in ("move lists", "path moves"):
            match = re.search(r"Allocated %s: (\d+)" % counter, text)
            if ended and (not match or match.group(1) != "0"):
                problems.append("%s: allocated %s at exit: %s" % (label, counter, match.group(1) if match else "?"))
    if len(processes) < expected_games:
        problems.append("%d tarquen processes, expected at least %d" % (len(processes), expected_games))

    # The options of the polyglot file reached the engine.
    log = read(os.path.join(directory, "polyglot.log"))
    options = sorted(set(re.findall(r"Adapter->Engine: setoption name (.*)$", log, re.M)))
    # tarquen's clock at each of its moves, from the go lines polyglot sent
    # (the side to move follows from the moves of the position before it).
    clocks = []
    white_to_move = True
    for kind, rest in re.findall(r"Adapter->Engine: (position|go) (.*)$", log, re.M):
        if kind == "position":
            start, _, played_moves = rest.partition(" moves ")
            white_starts = not (start.startswith("fen ") and start.split()[2:3] == ["b"])
            white_to_move = white_starts == (len(played_moves.split()) % 2 == 0)
        else:
            clock = re.search(r"%s (\d+)" % ("wtime" if white_to_move else "btime"), rest)
            if clock:
                clocks.append(int(clock.group(1)))

    # A pondering series (its name says so) pondered and had its ponder hits.
    ponders = len(re.findall(r"Adapter->Engine: go\b.*\bponder\b", log))
    hits = len(re.findall(r"Adapter->Engine: ponderhit", log))
    if name.startswith("uci_ponder") and (ponders == 0 or hits == 0):
        problems.append("pondering on, but %d ponder searches and %d ponder hits" % (ponders, hits))

    seconds = read(os.path.join(directory, "seconds")).strip() or "?"
    print("series %s: %d games (%d in the PGN) in %s s; tarquen +%d =%d -%d; illegal moves %d, forfeits %d, "
          "crashes %d, tarquen processes %d, bestmoves %d, ponder searches %d, ponder hits %d, lowest clock before a "
          "move %s ms; options sent: %s"
          % (name, played, len(games), seconds, tally["win"], tally["draw"], tally["loss"], illegal, forfeits,
             crashes, len(processes), moves, ponders, hits, min(clocks) if clocks else "?",
             "; ".join(options) or "none"))
    for problem in problems:
        print("  FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
