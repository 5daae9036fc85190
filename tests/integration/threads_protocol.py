#!/usr/bin/env python3
"""Searches with several threads over the protocols: "stop" after "go
infinite" with 8 threads brings "bestmove" at once (the fastest of three
tries within 0.1 s, every one within a second on a loaded machine), and
"quit" during an 8-thread search ends the process with status 0.  On the
xboard side "cores" sets the threads, and "quit" during a 4-thread
analysis ends the process with status 0.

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
        Xboard(path, folder)
    if FAILURES:
        sys.exit(1)
    print("OK")


main()
