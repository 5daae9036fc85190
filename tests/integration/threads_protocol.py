#!/usr/bin/env python3
"""Searches with several threads over the protocols: "stop" after "go
infinite" with 8 threads brings "bestmove" at once (the fastest of three
tries within 0.1 s, every one within a second on a loaded machine), and
"quit" during an 8-thread search ends the process with status 0.  On the
xboard side "cores" sets the threads, and "quit" during a 4-thread
analysis ends the process with status 0.  With 4 threads the last line
shown begins with the move played, and a mate ends the search.

usage: threads_protocol.py ENGINE
"""
import os
import re
import subprocess
import sys
import tempfile
import time

FAILURES = []


def Check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message)


class Engine:
    def __init__(self, path, folder):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=folder,
                                        text=True, bufsize=1)

    def Send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def WaitFor(self, pattern, timeout=30.0):
        """The first output line matching the pattern, or None at the end of output."""
        end = time.time() + timeout
        while time.time() < end:
            line = self.process.stdout.readline()
            if line == "":
                return None
            if re.search(pattern, line):
                return line.rstrip("\n")
        return None

    def Exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


def Uci(path, folder):
    engine = Engine(path, folder)
    engine.Send("uci")
    Check(engine.WaitFor(r"^uciok") is not None, "uciok")
    engine.Send("setoption name Threads value 8")
    engine.Send("isready")
    Check(engine.WaitFor(r"^readyok") is not None, "readyok after Threads 8")
    answers = []
    for attempt in range(3):
        engine.Send("position startpos moves e2e4 c7c5")
        engine.Send("go infinite")
        Check(engine.WaitFor(r"^info depth 5 ") is not None, "8 threads reach depth 5")
        time.sleep(0.5)
        sent = time.time()
        engine.Send("stop")
        line = engine.WaitFor(r"^bestmove")
        answers.append(time.time() - sent)
        Check(line is not None and re.match(r"^bestmove [a-h][1-8][a-h][1-8][qrbn]?$", line), "bestmove: %s" % line)
    print("stop to bestmove with 8 threads: " + ", ".join("%.3f s" % a for a in answers))
    Check(min(answers) < 0.1, "the fastest stop within 0.1 s")
    Check(max(answers) < 1.0, "every stop within 1 s")
    engine.Send("go infinite")
    Check(engine.WaitFor(r"^info depth 4 ") is not None, "the search before quit")
    engine.Send("quit")
    status = engine.Exit()
    Check(status == 0, "quit during an 8-thread search: status %s" % status)


# Where the helpers search the same depth as the main thread, the line shown
# last (which may be a helper's) begins with the move played and is at least
# as deep as asked; a mate in two ends the search at once.
DEPTH_SEARCHES = [
    ("startpos", 7),
    ("fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 7),
    ("fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6),
    ("fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 11),
]


def LastLineAndMove(engine):
    """The last info line with a line before "bestmove", and the bestmove line."""
    last = None
    while True:
        line = engine.WaitFor(r"^(info .* pv |bestmove)")
        if line is None or line.startswith("bestmove"):
            return last, line
        last = line


def UciLastLines(path, folder):
    engine = Engine(path, folder)
    engine.Send("uci")
    engine.Send("setoption name Threads value 4")
    engine.Send("isready")
    Check(engine.WaitFor(r"^readyok") is not None, "readyok after Threads 4")
    searches = [("position " + position, "go depth %d" % depth, depth) for position, depth in DEPTH_SEARCHES]
    searches += [("position " + position, "go movetime 300", 1) for position, _ in DEPTH_SEARCHES]
    for position, go, depth in searches:
        engine.Send(position)
        engine.Send(go)
        last, move = LastLineAndMove(engine)
        Check(last is not None and move is not None, "%s, %s: a line and a move" % (position, go))
        if last is None or move is None:
            continue
        shown = re.search(r" depth (\d+) .* pv (\S+)", last)
        Check(shown is not None and move.split()[1] == shown.group(2),
              "%s, %s: the last line %s begins with the move played, %s" % (position, go, last, move))
        Check(shown is not None and int(shown.group(1)) >= depth,
              "%s, %s: the last line is at least %d deep: %s" % (position, go, depth, last))
    engine.Send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1")
    sent = time.time()
    engine.Send("go depth 40")
    last, move = LastLineAndMove(engine)
    Check(move == "bestmove d1d8" and last is not None and " score mate 1 " in last,
          "mate in one with 4 threads: %s, %s" % (last, move))
    engine.Send("position fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10")
    engine.Send("go depth 40")
    last, move = LastLineAndMove(engine)
    Check(last is not None and " score mate 2 " in last and move is not None and move.split()[1] == last.split(" pv ")[1].split()[0],
          "mate in two with 4 threads: %s, %s" % (last, move))
    Check(move == "bestmove d5f6", "the mate in two: %s" % move)
    print("two mates with 4 threads to depth 40: %.2f s" % (time.time() - sent))
    Check(time.time() - sent < 20.0, "the mates end their searches")
    engine.Send("quit")
    Check(engine.Exit() == 0, "quit after the searches with 4 threads")


def Xboard(path, folder):
    engine = Engine(path, folder)
    for line in ["xboard", "protover 2", "new", "cores 4", "post", "level 0 1 0", "e2e4"]:
        engine.Send(line)
    Check(engine.WaitFor(r"^move ") is not None, "a move with 4 threads")
    engine.Send("force")
    engine.Send("analyze")
    Check(engine.WaitFor(r"^ ?[4-9] ") is not None, "an analysis line of depth 4")
    engine.Send("quit")
    status = engine.Exit()
    Check(status == 0, "quit during a 4-thread analysis: status %s" % status)


def main():
    path = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        Uci(path, folder)
        UciLastLines(path, folder)
        Xboard(path, folder)
    if FAILURES:
        sys.exit(1)
    print("OK")


main()
