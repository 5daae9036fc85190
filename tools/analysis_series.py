#!/usr/bin/env python3
"""Analyses of many set-up positions in one engine process, as a UCI GUI's
analysis board sends them: "position fen ..." for each, MultiPV lines and
"go movetime T".  Reports the lines that no analysis may print (a refused
table move, an error) and the time from "go" to "bestmove".

The positions come from random games, several consecutive ones from each as
a GUI steps through a game: Stockfish's "go perft 1" lists the legal moves
of each position and its "d" writes the FEN, so both sides are to move in
about half of them.

    tools/analysis_series.py build/tarquen [--positions 200] [--movetime 300]
        [--multipv 3] [--threads 1] [--seed 1] [--stockfish /usr/games/stockfish]
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


class Engine:
    def __init__(self, command, cwd=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        universal_newlines=True, bufsize=1, cwd=cwd)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if line == "":
                raise RuntimeError("the engine ended while waiting for %r" % prefix)
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def close(self):
        try:
            self.send("quit")
        except BrokenPipeError:
            pass
        self.process.wait(timeout=10)


class Oracle:
    """Stockfish as the judge of positions: the legal moves ("go perft 1") and
    the FEN ("d") of the position after moves from the start."""

    def __init__(self, stockfish):
        self.engine = Engine([stockfish])
        self.engine.send("uci")
        self.engine.read_until("uciok")

    def legal_moves(self, moves):
        self.engine.send("position startpos moves " + " ".join(moves))
        self.engine.send("go perft 1")
        return [line.split(":")[0] for line in self.engine.read_until("Nodes searched")
                if ": " in line and not line.startswith("Nodes")]

    def fen(self, moves):
        self.engine.send("position startpos moves " + " ".join(moves))
        self.engine.send("d")
        return [line for line in self.engine.read_until("Checkers") if line.startswith("Fen: ")][0][5:]

    def close(self):
        self.engine.close()


def random_positions(stockfish, count, seed, per_game=8, every_ply=False):
    """FENs of positions with a legal move from random games of 4 to 80 plies:
    the last per_game consecutive ones of each game, as a GUI steps through a
    game, or with every_ply every position after the first move (both sides
    to move, in about half of them each)."""
    rng = random.Random(seed)
    oracle = Oracle(stockfish)
    positions = []
    while len(positions) < count:
        moves = []
        fens = []
        for _ in range(rng.randint(4, 80)):
            legal = oracle.legal_moves(moves)
            if not legal:
                break  # the game ended: its last position has nothing to analyse
            if moves:
                fens.append(oracle.fen(moves))
            moves.append(rng.choice(legal))
        positions += fens if every_ply else fens[-per_game:]
    oracle.close()
    return positions[:count]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine")
    parser.add_argument("--positions", type=int, default=200)
    parser.add_argument("--movetime", type=int, default=300)
    parser.add_argument("--multipv", type=int, default=3)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--tolerance", type=int, default=50, help="ms a bestmove may come after its time")
    parser.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    args = parser.parse_args()

    positions = random_positions(args.stockfish, args.positions, args.seed)
    folder = tempfile.mkdtemp(prefix="tarquen-analysis-")
    engine = Engine([os.path.abspath(args.engine)], cwd=folder)
    engine.send("uci")
    engine.read_until("uciok")
    engine.send("setoption name MultiPV value %d" % args.multipv)
    engine.send("setoption name Threads value %d" % args.threads)
    engine.send("isready")
    engine.read_until("readyok")
    false_lines = []
    times = []
    mates = 0  # searches that ended by themselves: a mate found or a lost position
    black = 0
    for fen in positions:
        black += fen.split()[1] == "b"
        engine.send("position fen " + fen)
        engine.send("go movetime %d" % args.movetime)
        started = time.monotonic()
        lines = engine.read_until("bestmove")
        elapsed = (time.monotonic() - started) * 1000.0
        if any("stop searching" in line for line in lines):
            mates += 1
        else:
            times.append(elapsed)
        false_lines += [(fen, line) for line in lines
                        if "Illegal" in line or "Error" in line or "ERROR" in line]
    engine.close()
    shutil.rmtree(folder, ignore_errors=True)

    late = [t for t in times if t > args.movetime + args.tolerance]
    early = [t for t in times if t < args.movetime - args.tolerance]
    print("positions %d (Black to move in %d), MultiPV %d, Threads %d, go movetime %d"
          % (len(positions), black, args.multipv, args.threads, args.movetime))
    print("false lines %d; searches ended by a mate found or a lost position: %d" % (len(false_lines), mates))
    for fen, line in false_lines[:10]:
        print("  %s: %s" % (fen, line))
    print("go to bestmove ms: least %.1f median %.1f most %.1f; more than %d ms off: %d late, %d early"
          % (min(times), statistics.median(times), max(times), args.tolerance, len(late), len(early)))
    return 1 if false_lines or late or early else 0


if __name__ == "__main__":
    sys.exit(main())
