#!/usr/bin/env python3
"""Nodes per second of tarquen and Fairy-Max, side by side on the same positions.

Both engines get each position through edit mode, then "post", "sd N" and "go";
the nodes and centiseconds come from the last thinking line before the move.

usage: tools/speed_vs_fairymax.py [--depth N] [--tarquen PATH] [--fairymax PATH]
"""
import argparse
import os
import subprocess
import sys
import tempfile

# White to move in every position: edit mode sets up White to move.
POSITIONS = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"),
    ("open game", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R"),
    ("queen's gambit", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR"),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R"),
    ("middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1"),
    ("tactics", "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1"),
    ("rook ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8"),
    ("pawn ending", "8/8/1p2k3/p1p5/P1P2K2/1P6/8/8"),
    ("minor pieces", "8/5pk1/3b2p1/p2P3p/1p2B2P/1P4P1/P4PK1/8"),
]

# Plies searched beyond the depth asked for: at the middle game's depth the
# endings take both engines a few centiseconds, too little to time.
EXTRA_DEPTH = {"rook ending": 6, "pawn ending": 12, "minor pieces": 5}


def position_depth(name, depth):
    return depth + EXTRA_DEPTH.get(name, 0)


def edit_commands(placement):
    white, black = [], []
    rank = 8
    for row in placement.split("/"):
        file = 0
        for ch in row:
            if ch.isdigit():
                file += int(ch)
                continue
            square = "abcdefgh"[file] + str(rank)
            (white if ch.isupper() else black).append(ch.upper() + square)
            file += 1
        rank -= 1
    return ["edit", "#"] + white + ["c"] + black + ["."]


def search(engine, placement, depth, workdir):
    """Depth, centiseconds and nodes of the last thinking line; engine is a path or a command list."""
    lines = ["xboard", "protover 2", "new", "force"] + edit_commands(placement)
    lines += ["post", "level 0 600 0", "time 6000000", "otim 6000000", "sd %d" % depth, "go"]
    command = list(engine) if isinstance(engine, (list, tuple)) else [engine]
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               cwd=workdir, text=True, bufsize=1)
    process.stdin.write("\n".join(lines) + "\n")
    process.stdin.flush()
    last = None
    for line in process.stdout:
        if line.startswith("move "):
            break
        fields = line.split()
        if len(fields) >= 4 and all(f.lstrip("-").isdigit() for f in fields[:4]):
            last = fields
    try:
        process.stdin.write("quit\n")
        process.stdin.flush()
    except BrokenPipeError:
        pass
    process.wait(timeout=10)
    if last is None:
        sys.exit("%s printed no thinking line" % engine)
    return int(last[0]), int(last[2]), int(last[3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--tarquen", default="build/tarquen")
    parser.add_argument("--fairymax", default="/usr/games/fairymax")
    args = parser.parse_args()
    totals = {"tarquen": [0, 0], "fairymax": [0, 0]}
    with tempfile.TemporaryDirectory() as workdir:
        print("%-15s %22s %22s" % ("position", "tarquen nodes/cs", "fairymax nodes/cs"))
        for name, placement in POSITIONS:
            row = []
            for key, engine in (("tarquen", args.tarquen), ("fairymax", args.fairymax)):
                _, centiseconds, nodes = search(os.path.abspath(engine), placement,
                                                position_depth(name, args.depth), workdir)
                totals[key][0] += nodes
                totals[key][1] += centiseconds
                row.append("%12d /%6d" % (nodes, centiseconds))
            print("%-15s %22s %22s" % (name, row[0], row[1]))
    rates = {}
    for key, (nodes, centiseconds) in totals.items():
        rates[key] = nodes * 100.0 / max(centiseconds, 1)
        print("%-9s nodes %d time_cs %d nps %.0f" % (key, nodes, centiseconds, rates[key]))
    print("ratio tarquen/fairymax %.2f" % (rates["tarquen"] / rates["fairymax"]))


if __name__ == "__main__":
    main()
