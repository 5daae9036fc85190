#!/usr/bin/env python3
"""Compares the perft divides of tarquen-bench with Stockfish's.

usage: compare_stockfish.py [--uci] TARQUEN_BENCH POSITIONS [STOCKFISH]
With --uci the first program is the engine itself: each position is set up
by "position fen" on its UCI side and counted by "go perft".
Exits with 77 (skipped) when Stockfish is not installed.
"""
import os
import shutil
import subprocess
import sys

SKIP = 77


def divide_lines(text):
    moves = {}
    for line in text.splitlines():
        name, sep, count = line.partition(": ")
        if sep and name.isalnum() and count.strip().isdigit():
            moves[name] = int(count)
    return moves


def tarquen_divide(bench, depth, fen):
    result = subprocess.run([bench, "perft", str(depth)] + fen.split(), capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise RuntimeError("tarquen-bench failed on %s: %s%s" % (fen, result.stdout, result.stderr))
    return divide_lines(result.stdout)


def tarquen_uci_divide(engine, depth, fen):
    commands = "uci\nposition fen %s\ngo perft %d\nquit\n" % (fen, depth)
    result = subprocess.run([engine], input=commands, capture_output=True, text=True, timeout=600)
    if result.returncode != 0 or "info string bad FEN" in result.stdout:
        raise RuntimeError("tarquen failed on %s: %s%s" % (fen, result.stdout[-500:], result.stderr))
    return divide_lines(result.stdout)


def stockfish_divide(stockfish, depth, fen):
    commands = "position fen %s\ngo perft %d\nquit\n" % (fen, depth)
    result = subprocess.run([stockfish], input=commands, capture_output=True, text=True, timeout=600)
    return divide_lines(result.stdout)


def main():
    divide = tarquen_divide
    if len(sys.argv) > 1 and sys.argv[1] == "--uci":
        divide = tarquen_uci_divide
        del sys.argv[1]
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    bench, positions = sys.argv[1], sys.argv[2]
    stockfish = sys.argv[3] if len(sys.argv) > 3 else None
    if not stockfish or not os.access(stockfish, os.X_OK):
        stockfish = shutil.which("stockfish") or ("/usr/games/stockfish" if os.access("/usr/games/stockfish", os.X_OK) else None)
    if stockfish is None:
        print("stockfish not installed: skipped")
        return SKIP
    failures = 0
    compared = 0
    with open(positions) as rows:
        for row in rows:
            row = row.strip()
            if not row or row.startswith("#"):
                continue
            depth_text, _, fen = row.partition(" ")
            depth = int(depth_text)
            ours = divide(bench, depth, fen)
            theirs = stockfish_divide(stockfish, depth, fen)
            compared += 1
            if not theirs:
                print("FAIL %s: no divide from stockfish" % fen)
                failures += 1
                continue
            if ours != theirs:
                failures += 1
                print("FAIL depth %d %s" % (depth, fen))
                for move in sorted(set(ours) | set(theirs)):
                    if ours.get(move) != theirs.get(move):
                        print("  %s: tarquen %s stockfish %s" % (move, ours.get(move), theirs.get(move)))
            else:
                print("ok   depth %d %-70s %d" % (depth, fen, sum(ours.values())))
    print("%d positions compared, %d differ" % (compared, failures))
    return 1 if failures or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
