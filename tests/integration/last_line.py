#!/usr/bin/env python3
"""The move played heads the last line shown: a series of UCI "go movetime"
searches, each of whose bestmove must be the first move of the last
"info ... pv" line before it, and a series of xboard moves on the clock,
each of whose "move" must be the first move of the last thinking line.

    last_line.py ENGINE [WRAPPER...]

Exit status 0 when every search passes.
"""
import re
import subprocess
import sys

POSITIONS = [
    "startpos",
    "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4",
    "fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
]
MOVE_TIMES = [60, 170, 330]
# The xboard side: games from the start, and the clock in centiseconds (the
# engine thinks about a hundredth of it without a settings file).
GAMES = [
    [],
    ["e2e4", "e7e5", "g1f3", "b8c6", "f1c4"],
    ["d2d4", "d7d5", "c2c4", "e7e6", "b1c3", "g8f6", "c1g5", "f8e7"],
    ["e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3"],
    ["e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1"],
    ["d2d4", "g8f6", "c2c4", "g7g6", "b1c3", "f8g7", "e2e4", "d7d6"],
]
CLOCKS = [1000, 2500, 5000]
THINKING_LINE = re.compile(r"^ ?\d+ -?\d+ \d+ \d+ +(\S+)")


def coordinates(text, white_to_move):
    """A thinking line's move ("Nb1-c3", ".e4xd5", "O-O", "e7-e8Q") in coordinates."""
    rank = "1" if white_to_move else "8"
    if text.startswith("O-O-O"):
        return "e%sc%s" % (rank, rank)
    if text.startswith("O-O"):
        return "e%sg%s" % (rank, rank)
    return "".join(re.findall(r"[a-h][1-8]", text))[:4]


def main(argv):
    command = argv[2:] + [argv[1]]
    engine = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        engine.stdin.write(line + "\n")
        engine.stdin.flush()

    def read_until(prefix):
        lines = []
        while True:
            line = engine.stdout.readline()
            if line == "":
                raise RuntimeError("the engine ended before %r" % prefix)
            line = line.rstrip("\r\n")
            lines.append(line)
            if re.match(prefix, line):
                return lines

    send("uci")
    read_until("uciok")
    failures = 0
    runs = 0
    for position in POSITIONS:
        for movetime in MOVE_TIMES:
            send("ucinewgame")
            send("position " + position)
            send("go movetime %d" % movetime)
            lines = read_until("bestmove ")
            runs += 1
            played = lines[-1].split()[1]
            shown = [line for line in lines if line.startswith("info ") and " pv " in line]
            first = shown[-1].split(" pv ")[1].split()[0] if shown else None
            if first != played:
                failures += 1
                print("FAIL position %s, movetime %d: bestmove %s, last line %r"
                      % (position, movetime, played, shown[-1] if shown else None))
    send("quit")
    engine.wait(timeout=30)

    engine = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    send("xboard")
    send("protover 2")
    read_until("feature ")
    for game in GAMES:
        for clock in CLOCKS:
            send("new")
            send("force")
            for move in game:
                send(move)
            send("post")
            send("time %d" % clock)
            send("otim %d" % clock)
            send("go")
            lines = read_until(r"move [a-h][1-8][a-h][1-8]")
            runs += 1
            played = lines[-1].split()[1]
            shown = [m.group(1) for m in map(THINKING_LINE.match, lines) if m]
            first = coordinates(shown[-1], len(game) % 2 == 0) if shown else None
            if first != played[:4]:
                failures += 1
                print("FAIL game %s, clock %d: move %s, last thinking line begins with %s"
                      % (" ".join(game) or "from the start", clock, played, shown[-1] if shown else None))
    send("quit")
    engine.wait(timeout=30)
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
