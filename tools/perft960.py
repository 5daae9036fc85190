#!/usr/bin/env python3
"""Chess960 perft divides of tarquen's UCI side against Stockfish's.

usage: perft960.py TARQUEN TARQUEN_BENCH [--starts N] [--middle N]
                   [--depth D] [--middle-depth D] [--seed S] [--table FILE]
                   [--table-depth D] [--stockfish PATH]

Both engines get "setoption name UCI_Chess960 value true", "position fen
..." and "go perft D"; the divides (king-takes-rook castling on both
sides) must be equal move by move.

The start positions are N of the 960 (by their standard numbers, from
"tarquen-bench chess960"): every position whose king or rooks stand where
castling is special (the king on its castled file, a rook on its castled
file, king and rook that swap squares) up to half of N, the rest spread
evenly over the numbering.

The middlegame positions come from random walks from such start positions
on Stockfish's legal moves that move neither a king nor a rook and capture
no rook, so that both sides keep their rights on both wings; a walk is kept
when the side to move may castle at the end of it, and the positions are
chosen to cover each kind of special start.

--table FILE writes the positions with Stockfish's node counts at
--table-depth (default 3), one "DEPTH NODES FEN" a line, for the unit test.
"""
import argparse
import random
import shutil
import subprocess
import sys


def divide_lines(text):
    moves, total = {}, None
    for line in text.splitlines():
        name, sep, count = line.partition(": ")
        if sep and name.isalnum() and count.strip().isdigit():
            moves[name] = int(count)
        if line.startswith("Nodes searched:"):
            total = int(line.split(":")[1])
    return moves, total


def uci_divide(program, depth, fen):
    commands = "uci\nsetoption name UCI_Chess960 value true\nposition fen %s\ngo perft %d\nquit\n" % (fen, depth)
    result = subprocess.run([program], input=commands, capture_output=True, text=True, timeout=1200)
    if "bad FEN" in result.stdout:
        raise RuntimeError("%s refused %s: %s" % (program, fen, result.stdout[-300:]))
    return divide_lines(result.stdout)[0]


class Walker:
    """Stockfish as the oracle of legal moves and FENs of the random walks."""

    def __init__(self, stockfish):
        self.process = subprocess.Popen([stockfish], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.send("uci\nsetoption name UCI_Chess960 value true\nisready")
        self.read_until("readyok")

    def send(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()

    def read_until(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            lines.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return lines

    def moves_and_fen(self, fen):
        self.send("position fen %s\ngo perft 1" % fen)
        moves = [l.split(":")[0] for l in self.read_until("Nodes searched") if ": " in l and l.split(":")[0].isalnum()]
        self.send("d")
        fen_line = [l for l in self.read_until("Checkers") if l.startswith("Fen: ")]
        return moves, fen_line[0][5:]

    def after(self, fen, move):
        self.send("position fen %s moves %s\nd" % (fen, move))
        return [l for l in self.read_until("Checkers") if l.startswith("Fen: ")][0][5:]

    def close(self):
        self.send("quit")
        self.process.wait()


def board_of(fen):
    squares = {}
    for r, row in enumerate(fen.split()[0].split("/")):
        f = 0
        for ch in row:
            if ch.isdigit():
                f += int(ch)
            else:
                squares["abcdefgh"[f] + str(8 - r)] = ch
                f += 1
    return squares


def kinds(start_fen):
    """The special castling geometries of a start position (White's back rank)."""
    rank = start_fen.split()[0].split("/")[-1]
    k = rank.index("K")
    rooks = [i for i, ch in enumerate(rank) if ch == "R"]
    queen_rook, king_rook = rooks[0], rooks[1]
    found = set()
    if k == 6:
        found.add("king on g")
    if k == 2:
        found.add("king on c")
    if king_rook == 5:
        found.add("rook on f")
    if queen_rook == 3:
        found.add("rook on d")
    if k == 5 and king_rook == 6:
        found.add("king and rook swap (O-O)")
    if k == 3 and queen_rook == 2:
        found.add("king and rook swap (O-O-O)")
    if k == 1 and queen_rook == 0:
        found.add("king b, rook a")
    return found


def castles(fen, moves):
    squares = board_of(fen)
    side = fen.split()[1]
    king, rook = ("K", "R") if side == "w" else ("k", "r")
    return [m for m in moves if squares.get(m[:2]) == king and squares.get(m[2:4]) == rook]


def walk(walker, start, rng, plies):
    fen = start
    for _ in range(plies):
        moves, fen = walker.moves_and_fen(fen)
        squares = board_of(fen)
        quiet = [m for m in moves if squares.get(m[:2], "").upper() not in ("K", "R")
                 and squares.get(m[2:4], "").upper() != "R"]
        if not quiet:
            return None
        fen = walker.after(fen, rng.choice(quiet))
    moves, fen = walker.moves_and_fen(fen)
    if not moves or len(fen.split()[2]) != 4 or not castles(fen, moves):
        return None
    return fen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarquen")
    parser.add_argument("bench")
    parser.add_argument("--starts", type=int, default=60)
    parser.add_argument("--middle", type=int, default=24)
    parser.add_argument("--depth", type=int, default=5)
    parser.add_argument("--middle-depth", type=int, default=5)
    parser.add_argument("--seed", type=int, default=960)
    parser.add_argument("--table")
    parser.add_argument("--table-depth", type=int, default=3)
    parser.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    args = parser.parse_args()

    numbers = list(range(960))
    out = subprocess.run([args.bench, "chess960"] + [str(n) for n in numbers], capture_output=True, text=True)
    starts = out.stdout.splitlines()
    assert len(starts) == 960, out.stdout[-200:]
    special = [n for n in numbers if kinds(starts[n])]
    rng = random.Random(args.seed)
    chosen = []
    by_kind = {}
    for n in special:
        for kind in kinds(starts[n]):
            by_kind.setdefault(kind, []).append(n)
    while len(chosen) < args.starts // 2:
        for kind in sorted(by_kind):
            n = rng.choice(by_kind[kind])
            if n not in chosen and len(chosen) < args.starts // 2:
                chosen.append(n)
    step = 960 / (args.starts - len(chosen))
    for i in range(args.starts - len(chosen)):
        n = int(i * step)
        while n in chosen:
            n += 1
        chosen.append(n)
    if 518 not in chosen:
        chosen[-1] = 518

    positions = [("start %d" % n, starts[n], args.depth) for n in chosen]
    walker = Walker(args.stockfish)
    kinds_wanted = sorted(by_kind)
    middle = []
    attempts = 0
    while len(middle) < args.middle and attempts < 5000:
        kind = kinds_wanted[len(middle) % len(kinds_wanted)]
        n = rng.choice(by_kind[kind])
        attempts += 1
        fen = walk(walker, starts[n], rng, rng.randint(8, 18))
        if fen is not None:
            middle.append(("middlegame from %d (%s)" % (n, kind), fen, args.middle_depth))
    walker.close()
    positions += middle

    failures = 0
    total_nodes = 0
    table = []
    for name, fen, depth in positions:
        ours = uci_divide(args.tarquen, depth, fen)
        theirs = uci_divide(args.stockfish, depth, fen)
        nodes = sum(theirs.values())
        total_nodes += nodes
        status = "ok" if ours == theirs and theirs else "FAIL"
        if status != "ok":
            failures += 1
            for move in sorted(set(ours) | set(theirs)):
                if ours.get(move) != theirs.get(move):
                    print("  %s: tarquen %s stockfish %s" % (move, ours.get(move), theirs.get(move)))
        print("%s depth %d nodes %d %s: %s" % (status, depth, nodes, name, fen), flush=True)
        if args.table:
            small = uci_divide(args.stockfish, args.table_depth, fen)
            table.append("%d %d %s  # %s" % (args.table_depth, sum(small.values()), fen, name))
    print("%d positions (%d start, %d middlegame), %d nodes, %d differ" %
          (len(positions), len(positions) - len(middle), len(middle), total_nodes, failures))
    if args.table:
        with open(args.table, "w") as f:
            f.write("\n".join(table) + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
