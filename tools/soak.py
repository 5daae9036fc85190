#!/usr/bin/env python3
"""A soak of one engine process over UCI: many set-up analyses, then games
against itself, in the same process.

The analyses are "position fen" and "go movetime T" on positions of random
games (both sides to move), in blocks of every combination of MultiPV 1 and
3 and Threads 1 and 4.  The games are played from the last positions of
other random games with "position fen ... moves ..." and "go movetime T" for
both sides, until a side has no move or the game is long enough to call a
draw.

Every line is read: a line with "Illegal", "Error", "ERROR" or "illegal
move" is a false line.  Each bestmove is timed from its "go": one later
than the move time and the tolerance is late; an early one (before the move
time) is counted, not failed.  The resident memory of the
process (VmRSS) is read after the start, after the first block of analyses,
after the analyses and at the end; it must stay flat.

    tools/soak.py build/tarquen [--analyses 10000] [--games 500] [--movetime 20]
        [--game-movetime 10] [--tolerance 30] [--seed 1] [--stockfish /usr/games/stockfish]

Exit status: 0 when all is well, 1 on a false line, a late bestmove, a move
refused or memory that grew, 77 when Stockfish is missing.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from analysis_series import Engine, random_positions  # noqa: E402

FALSE_WORDS = ("Illegal", "Error", "ERROR", "illegal move")
# Blocks of analyses cycle through these (MultiPV, Threads).
SETTINGS = [(1, 1), (3, 1), (1, 4), (3, 4)]
BLOCK = 250
MAX_GAME_PLIES = 200
# Growth of the resident memory from the first block of analyses on that
# still counts as flat: the allocator's pages, the output buffers.
FLAT_GROWTH_KB = 8192


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


class Soak:
    def __init__(self, engine, tolerance):
        self.engine = engine
        self.tolerance = tolerance
        self.false_lines = []
        self.late = []
        self.early = 0
        self.earliest = None  # ms from go to bestmove, its move time
        self.latest = None
        self.searches = 0

    def search(self, movetime, where):
        """A go movetime; the bestmove's move, after the lines are checked."""
        self.engine.send("go movetime %d" % movetime)
        started = time.monotonic()
        lines = self.engine.read_until("bestmove")
        took = (time.monotonic() - started) * 1000.0
        self.searches += 1
        self.false_lines += [(where, line) for line in lines if any(word in line for word in FALSE_WORDS)]
        if self.latest is None or took - movetime > self.latest[0] - self.latest[1]:
            self.latest = (took, movetime)
        if self.earliest is None or took - movetime < self.earliest[0] - self.earliest[1]:
            self.earliest = (took, movetime)
        if took > movetime + self.tolerance:
            self.late.append((where, took, movetime))
        if took < movetime:
            self.early += 1
        return lines[-1].split()[1]

    def set_up(self, multipv, threads):
        self.engine.send("setoption name MultiPV value %d" % multipv)
        self.engine.send("setoption name Threads value %d" % threads)
        self.ready("setoption MultiPV %d Threads %d" % (multipv, threads))

    def ready(self, where):
        self.engine.send("isready")
        lines = self.engine.read_until("readyok")
        self.false_lines += [(where, line) for line in lines if any(word in line for word in FALSE_WORDS)]

    def game(self, number, start, movetime):
        """One game against itself from the position start (a FEN); its
        length in plies."""
        moves = []
        self.engine.send("ucinewgame")
        self.ready("game %d" % number)
        while len(moves) < MAX_GAME_PLIES:
            self.engine.send("position fen %s moves %s" % (start, " ".join(moves)))
            best = self.search(movetime, "game %d ply %d" % (number, len(moves)))
            if best in ("0000", "(none)"):
                break
            moves.append(best)
        return len(moves)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine")
    parser.add_argument("--analyses", type=int, default=10000)
    parser.add_argument("--games", type=int, default=500)
    parser.add_argument("--movetime", type=int, default=20, help="ms of each analysis")
    parser.add_argument("--game-movetime", type=int, default=10, help="ms of each move of the games")
    parser.add_argument("--tolerance", type=int, default=30, help="ms a bestmove may come after its time")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    args = parser.parse_args()
    if not os.access(args.stockfish, os.X_OK):
        print("skipped: no Stockfish at %s to make the positions" % args.stockfish)
        return 77

    began = time.monotonic()
    positions = random_positions(args.stockfish, args.analyses, args.seed, every_ply=True)
    # Each game starts from the last position of a random game of its own.
    starts = random_positions(args.stockfish, args.games, args.seed + 1, per_game=1)
    folder = tempfile.mkdtemp(prefix="tarquen-soak-")
    engine = Engine([os.path.abspath(args.engine)], cwd=folder)
    pid = engine.process.pid
    engine.send("uci")
    engine.read_until("uciok")
    soak = Soak(engine, args.tolerance)
    soak.ready("start")
    memory = {"start": resident_kb(pid)}

    black = 0
    for i, fen in enumerate(positions):
        if i % BLOCK == 0:
            soak.set_up(*SETTINGS[(i // BLOCK) % len(SETTINGS)])
        if i == BLOCK:
            memory["after the first block"] = resident_kb(pid)
        black += fen.split()[1] == "b"
        engine.send("position fen " + fen)
        soak.search(args.movetime, "analysis %d: %s" % (i, fen))
    memory["after the analyses"] = resident_kb(pid)
    analysis_searches = soak.searches

    soak.set_up(1, 1)
    plies = [soak.game(number, start, args.game_movetime) for number, start in enumerate(starts)]
    memory["at the end"] = resident_kb(pid)
    engine.close()
    shutil.rmtree(folder, ignore_errors=True)

    baseline = memory.get("after the first block", memory["after the analyses"])
    grew = memory["at the end"] - baseline > FLAT_GROWTH_KB
    print("analyses %d (Black to move in %d), go movetime %d, MultiPV and Threads %s in blocks of %d"
          % (analysis_searches, black, args.movetime, "/".join("%d,%d" % s for s in SETTINGS), BLOCK))
    print("games %d against itself from random positions, go movetime %d, %d plies (%d ended by the rules,"
          " the others drawn at %d)" % (len(plies), args.game_movetime, sum(plies),
                                        sum(p < MAX_GAME_PLIES for p in plies), MAX_GAME_PLIES))
    print("false lines %d" % len(soak.false_lines))
    for where, line in soak.false_lines[:10]:
        print("  %s: %s" % (where, line))
    print("latest bestmove %.1f ms after go movetime %d, %d later than the move time and %d ms; "
          "%d before their move time, the earliest %.1f ms after go movetime %d"
          % (soak.latest[0], soak.latest[1], len(soak.late), args.tolerance, soak.early, soak.earliest[0],
             soak.earliest[1]))
    for where, took, movetime in soak.late[:10]:
        print("  %s: %.1f ms (movetime %d)" % (where, took, movetime))
    print("resident memory kB: " + ", ".join("%s %d" % item for item in memory.items())
          + ("; grew by more than %d kB" % FLAT_GROWTH_KB if grew else "; flat"))
    print("%.0f s" % (time.monotonic() - began))
    return 1 if soak.false_lines or soak.late or grew else 0


if __name__ == "__main__":
    sys.exit(main())
