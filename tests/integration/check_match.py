#!/usr/bin/env python3
"""Judges one match series of xboard_match.sh.

    check_match.py SERIES_DIR GAMES QUIT_MODE

Fails on: fewer games than expected or a game without a result, an illegal
move or a move xboard rejects, a time forfeit by tarquen, a false claim, an
engine process that died or did not end, an "Error" line from tarquen about
a command xboard sent, an allocation counter not 0 at exit, a series that hung.
"""
import glob
import os
import re
import sys

RESULTS = ("1-0", "0-1", "1/2-1/2")


def read(path):
    try:
        with open(path, encoding="latin-1") as handle:
            return handle.read()
    except OSError:
        return ""


def parse_games(pgn):
    """(tags, movetext) per game."""
    games = []
    for block in re.split(r"\n(?=\[Event )", pgn.strip()):
        if not block.strip():
            continue
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
        movetext = "\n".join(line for line in block.split("\n") if not line.startswith("["))
        games.append((tags, movetext))
    return games


def termination(movetext):
    """The comment xboard writes before the result, e.g. {White wins on time}."""
    found = re.findall(r"\{([^{}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", movetext.strip())
    return found[-1] if found else ""


def is_tarquen(player):
    """A player's name in the PGN: tarquen's own, or that of the wrapper that
    runs it where xboard named the engine before its features came."""
    return "Tarquen" in player or "engine_wrapper" in player


def judge_games(games, problems, check_claims=True):
    """Prints each game's result and adds its faults to problems: no
    result, an illegal move, a loss on time by tarquen, a false claim (where
    the engine claims), an engine that ended the game.  Returns the tally
    and the three counts."""
    tally = {"win": 0, "draw": 0, "loss": 0}
    forfeits = illegal = claims = 0
    for number, (tags, movetext) in enumerate(games, 1):
        result = tags.get("Result", "*")
        reason = termination(movetext)
        colour = "White" if is_tarquen(tags.get("White", "")) else "Black" if is_tarquen(tags.get("Black", "")) else None
        if colour is None:
            problems.append("game %d: tarquen is not one of the players" % number)
            continue
        if result not in RESULTS:
            problems.append("game %d: no result (%s) {%s}" % (number, result, reason))
            continue
        won = result == ("1-0" if colour == "White" else "0-1")
        lost = result == ("0-1" if colour == "White" else "1-0")
        tally["win" if won else "loss" if lost else "draw"] += 1
        print("  game %d: tarquen %s, %s {%s}" % (number, colour, result, reason))
        if re.search(r"illegal|invalid move", reason, re.I):
            illegal += 1
            problems.append("game %d: illegal move {%s}" % (number, reason))
        # In a game of tarquen against itself either side may lose on time.
        loser = "White" if result == "0-1" else "Black" if result == "1-0" else None
        if loser is not None and is_tarquen(tags.get(loser, "")) and re.search(r"on time|time forfeit|flag", reason, re.I):
            forfeits += 1
            problems.append("game %d: tarquen lost on time {%s}" % (number, reason))
        if check_claims and re.search(r"false|invalid claim|bad claim", reason, re.I):
            claims += 1
            problems.append("game %d: false claim {%s}" % (number, reason))
        if re.search(r"crash|exit|unexpected|died", reason, re.I):
            problems.append("game %d: engine ended the game abnormally {%s}" % (number, reason))
    return tally, illegal, forfeits, claims


def count_ponder_hits(debug):
    """The ponder searches of tarquen (the first engine) in the debug log and
    how often the opponent's move was the reply they assumed."""
    ponders = hits = 0
    hint = None
    after_move = False
    for line in debug.split("\n"):
        if re.match(r"^\d+ <first : move \S+$", line):
            after_move, hint = True, None
        elif after_move:
            thinking = re.match(r"^\d+ <first : +\d+ -?\d+ \d+ \d+ +[KQRBN]?([a-h][1-8])[-x]([a-h][1-8])", line)
            if thinking and hint is None:
                hint = thinking.group(1) + thinking.group(2)
                ponders += 1
            reply = re.match(r"^\d+ >first : ([a-h][1-8][a-h][1-8])[qrbn]?$", line)
            if reply:
                hits += hint == reply.group(1)
                after_move = False
    return ponders, hits


def main(directory, expected_games, quit_mode):
    name = os.path.basename(directory.rstrip("/"))
    problems = []
    if os.path.exists(os.path.join(directory, "hung")):
        problems.append("the series did not finish: " + read(os.path.join(directory, "hung")).strip())
    games = parse_games(read(os.path.join(directory, "games.pgn")))
    # Stopped once its final score is out, xboard may have begun one more
    # game: an unfinished game after the expected ones says nothing.
    ignored = []
    while len(games) > expected_games and games[-1][0].get("Result", "*") == "*" \
            and "xboard exit" in termination(games[-1][1]):
        print("  ignored: an unfinished game begun after the match {%s}" % termination(games[-1][1]))
        ignored.append(termination(games.pop()[1]))
    debug = read(os.path.join(directory, "debug.log"))
    xboard_messages = read(os.path.join(directory, "xboard.log"))

    # Every game end as xboard logs it (also games without a move, which
    # xboard does not save in the PGN file); a reset separates two games.
    # xboard may end a game twice ("Black wins on time", then "Black wins on
    # time but bare king"): the last ending before the reset is the game's.
    endings = []
    last = None
    for code, reason in re.findall(r"^GameEnds\((\d+), (.*), \d+\)$", debug, re.M):
        if reason == "(null)":
            last = None
        elif last is None:
            endings.append(reason)
            last = (code, reason)
        elif (code, reason) != last:
            endings[-1] = reason
            last = (code, reason)
    score = re.search(r"final score (\d+)-(\d+)-(\d+)", xboard_messages)
    played = sum(int(n) for n in score.groups()) if score else len(endings)
    if played < expected_games:
        problems.append("%d games played, %d expected" % (played, expected_games))
    unsaved = endings[:]
    for reason in ignored:
        if reason in unsaved:
            unsaved.remove(reason)
    for _, movetext in games:
        # The PGN may say more than the log ("Black wins on time but bare
        # king" for the logged "Black wins on time").
        saved = termination(movetext)
        for reason in unsaved:
            if saved == reason or saved.startswith(reason + " "):
                unsaved.remove(reason)
                break
    for reason in unsaved:
        # A game that ended before its first move: only what xboard logged.
        print("  game without moves: {%s}" % reason)
        if re.search(r"illegal|invalid move|on time|false|crash|exit|unexpected", reason, re.I):
            problems.append("game without moves ended abnormally {%s}" % reason)
    tally, illegal, forfeits, claims = judge_games(games, problems)

    # What tarquen said to xboard: protocol errors and rejected moves.
    for line in re.findall(r"^\d+ <first : (.*)$", debug, re.M):
        if line.startswith("Error") or line.startswith("Illegal move"):
            problems.append("tarquen said: %s" % line.strip())
    for line in re.findall(r"^.*(?:exited unexpectedly|Illegal move|illegal move).*$", xboard_messages + debug, re.M):
        if "<second" not in line:
            problems.append("xboard: %s" % line.strip()[:200])

    # Every engine start: from "xboard" to "feature done=1" within 2 s.
    started = None
    slowest = 0
    for time_ms, direction, text in re.findall(r"^(\d+) ([<>])first : (.*)$", debug, re.M):
        if direction == ">" and text.strip() == "xboard":
            started = int(time_ms)
        elif direction == "<" and text.strip() == "feature done=1" and started is not None:
            slowest = max(slowest, int(time_ms) - started)
            started = None
    if slowest > 2000:
        problems.append("an engine took %d ms to finish its feature reply" % slowest)

    # Every engine process: exit status 0, and the counters at 0 (or the
    # terminating line when "quit" was passed on).
    processes = sorted(glob.glob(os.path.join(directory, "engine-*.out")))
    crashes = 0
    for out in processes:
        base = out[:-4]
        text = read(out)
        status = read(base + ".status").strip()
        errors = read(base + ".err").strip()
        label = os.path.basename(base)
        if status == "":
            # xboard ends the wrapper soon after "quit", sometimes before the
            # wrapper has written the exit status.  An engine whose output
            # ends with its last line did end by itself: the terminating line
            # when "quit" was handed on, the exit report at the end of input.
            if quit_mode == "pass":
                ended = text.rstrip().endswith("tarquen terminating!")
            else:
                ended = re.search(r"Allocated path moves: \d+\s*$", text) is not None
            if not ended:
                problems.append("%s did not end by itself" % label)
        elif status != "0":
            crashes += 1
            problems.append("%s ended with status %s" % (label, status))
        if errors:
            problems.append("%s wrote on its error stream: %s" % (label, errors[:300]))
        if "Allocated move lists" in text:
            for counter in ("move lists", "path moves"):
                match = re.search(r"Allocated %s: (\d+)" % counter, text)
                if not match or match.group(1) != "0":
                    problems.append("%s: allocated %s at exit: %s" % (label, counter, match.group(1) if match else "?"))
        elif quit_mode == "eof" or "tarquen terminating!" not in text:
            problems.append("%s ended without its exit report" % label)
    if len(processes) < expected_games + 1:
        problems.append("%d engine processes, expected at least %d" % (len(processes), expected_games + 1))

    if re.search(r"^\d+ <second: Segmentation fault", debug, re.M):
        problems.append("Fairy-Max crashed (the opponent, not tarquen), twice in a row")

    # tarquen's clock as xboard tells it before each move: the first and the
    # last "time" of every game (a game starts with "new").
    clocks = []
    for time_ms, text in re.findall(r"^(\d+) >first : (new|time -?\d+)$", debug, re.M):
        if text == "new":
            clocks.append([])
        elif clocks:
            clocks[-1].append(int(text.split()[1]))
    clocks = [c for c in clocks if c]
    if clocks:
        left = ", ".join("%.2f" % (c[-1] / 100.0) for c in clocks)
        shares = sorted((c[0] - c[-1]) * 100.0 / c[0] for c in clocks if c[0] > 0)
        median = shares[len(shares) // 2] if shares else 0.0
        print("  clock left at the last move of each game (s): %s; median share of the first clock used %.0f%%"
              % (left, median))

    # With pondering on, tarquen thinks while the opponent is on move: its
    # thinking lines after its own move start with the reply it expects, and
    # that reply comes now and then.
    ponders, hits = count_ponder_hits(debug)
    if name == "ponder":
        print("  ponder searches %d, the expected reply came %d times" % (ponders, hits))
        if ponders == 0 or hits == 0:
            problems.append("pondering on, but %d ponder searches and %d expected replies" % (ponders, hits))

    seconds = read(os.path.join(directory, "seconds")).strip() or "?"
    print("series %s: %d games (%d in the PGN) in %s s; tarquen +%d =%d -%d; illegal moves %d, forfeits %d, "
          "false claims %d, crashes %d, engine processes %d (slowest start %d ms)"
          % (name, played, len(games), seconds, tally["win"], tally["draw"], tally["loss"], illegal, forfeits,
             claims, crashes, len(processes), slowest))
    for problem in problems:
        print("  FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), sys.argv[3]))
