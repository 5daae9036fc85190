#!/usr/bin/env python3
"""Makes long_game.txt: a random legal game, the legal moves of each position
taken from stockfish (go perft 1).  Castling and under-promotions are left
out so that the whole game can be entered in force mode.

    make_long_game.py SEED PLIES > long_game.txt
"""
import random, subprocess, sys
seed = int(sys.argv[1]); target = int(sys.argv[2])
rng = random.Random(seed)
sf = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
def legal(moves):
    sf.stdin.write("position startpos moves %s\ngo perft 1\n" % " ".join(moves)); sf.stdin.flush()
    out = []
    while True:
        line = sf.stdout.readline()
        if line.startswith("Nodes searched"): return out
        if ":" in line and len(line.split(":")[0]) in (4, 5): out.append(line.split(":")[0])
moves = []
while len(moves) < target:
    options = [m for m in legal(moves) if m not in ("e1g1", "e1c1", "e8g8", "e8c8") and not (len(m) == 5 and m[4] != "q")]
    if not options: break
    moves.append(rng.choice(options))
sf.stdin.write("quit\n"); sf.stdin.flush()
print(len(moves), file=sys.stderr)
print("\n".join(moves))
