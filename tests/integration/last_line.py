#!/usr/bin/env python3
"""The move played heads the last line shown: a series of UCI "go movetime"
searches, each of whose bestmove must be the first move of the last
"info ... pv" line before it.

    last_line.py ENGINE [WRAPPER...]

Exit status 0 when every search passes.
"""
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
            if line.startswith(prefix):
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
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
