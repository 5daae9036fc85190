#!/usr/bin/env python3
"""The own book and the levels over both protocols, against fresh processes.

usage: book_protocol.py TARQUEN BOOK

BOOK is the small book tests/book/small.bin (polyglot make-book from
tests/book/games.pgn).  Checks: the book's moves are played (an en-passant
capture, castling written as the king taking its rook), a missing book is
told once per file (xboard: telluser; UCI: info string) and the game goes
on; a level plays a legal move without the book too.
"""
import os
import subprocess
import sys
import tempfile

tarquen, book = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
failures = []


def run(lines, ini=""):
    with tempfile.TemporaryDirectory() as folder:
        if ini:
            with open(os.path.join(folder, "tarquen.ini"), "w") as f:
                f.write(ini)
        env = dict(os.environ, XDG_CONFIG_HOME=folder)
        done = subprocess.run([tarquen], input="\n".join(lines) + "\n", capture_output=True, text=True,
                              cwd=folder, env=env, timeout=60)
        return done.stdout.splitlines()


def check(name, condition, output):
    if not condition:
        failures.append(name)
        print("FAIL %s\n  %s" % (name, "\n  ".join(output[-12:])))
    else:
        print("PASS %s" % name)


def moves_of(output, word):
    return [line.split()[1] for line in output if line.startswith(word + " ")]


book_ini = "*own_book 1\n*book_file %s\n" % book
EN_PASSANT = ["e2e4", "g8f6", "e4e5", "d7d5"]
CASTLING = ["e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6"]

# xboard: the book's moves, then a search once the book has none.
out = run(["xboard", "protover 2", "new", "force"] + EN_PASSANT + ["go", "quit"], book_ini)
check("xboard book move with en passant", moves_of(out, "move")[:1] in (["e5d6"], ["d2d4"]), out)
out = run(["xboard", "protover 2", "new", "force"] + CASTLING + ["go", "quit"], book_ini)
check("xboard book castling", moves_of(out, "move") == ["e1g1"], out)
out = run(["xboard", "protover 2", "new", "force", "h2h4", "sd 2", "go", "quit"], book_ini)
check("xboard out of book searches", len(moves_of(out, "move")) == 1, out)

# A missing book: told once, over two games; the engine plays on.
missing_ini = "*own_book 1\n*book_file /no/such/book.bin\n"
out = run(["xboard", "protover 2", "new", "sd 2", "white", "go", "new", "sd 2", "go", "quit"], missing_ini)
told = [line for line in out if line.startswith("telluser")]
check("xboard missing book told once",
      told == ["telluser tarquen: book file /no/such/book.bin cannot be read; playing without a book"]
      and len(moves_of(out, "move")) == 2, out)

# UCI: the book's moves, a missing book, and a level without a book.
uci = ["uci", "setoption name OwnBook value true", "setoption name Book File value " + book]
out = run(uci + ["position startpos moves " + " ".join(EN_PASSANT), "go wtime 1000 btime 1000", "quit"])
check("uci book move", moves_of(out, "bestmove") in (["e5d6"], ["d2d4"])
      and any(line.startswith("info string book move ") for line in out), out)
out = run(uci + ["position startpos moves " + " ".join(CASTLING), "go depth 3", "quit"])
check("uci book castling", moves_of(out, "bestmove") == ["e1g1"], out)
out = run(["uci", "setoption name OwnBook value true", "setoption name Book File value /no/such/book.bin",
           "position startpos", "go depth 2", "position startpos moves e2e4", "go depth 2", "quit"])
told = [line for line in out if "book file" in line]
check("uci missing book told once",
      told == ["info string book file /no/such/book.bin cannot be read; playing without a book"]
      and len(moves_of(out, "bestmove")) == 2, out)
out = run(["uci", "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1000",
           "position startpos moves e2e4", "go wtime 1000 btime 1000", "isready", "quit"])
check("uci level moves", len(moves_of(out, "bestmove")) == 1 and out[-1] == "readyok", out)

sys.exit(1 if failures else 0)
