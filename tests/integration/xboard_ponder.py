#!/usr/bin/env python3
"""Pondering on the xboard side, against the engine over pipes.

  hit:    after "hard" the engine, once it has moved, thinks on the reply it
          expects; its thinking lines then start with that reply.  The reply
          sent after a ponder longer than the fixed time per move is
          answered at once, from the same search (no new search from depth 1),
          and the last thinking line before the move begins with the move
          played, not with the reply.
  miss:   another reply ends the ponder search; the move is searched anew
          (from depth 1, lines without the assumed reply) in its own time.
  early:  the expected reply after a short ponder: the same search goes on
          for the rest of the second, counted from the start of the ponder.
  easy:   after "easy", and in the start state without "hard", nothing is
          printed while the engine waits for the opponent.
  change: a command that changes the game during a ponder search ("new")
          ends it; the game goes on as ever.

usage: xboard_ponder.py ENGINE
"""
import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time

THINKING = re.compile(r"^\s*(\d+) (-?\d+) (\d+) (\d+) +(\S+)")
MOVE_TEXT = re.compile(r"^[KQRBN]?([a-h][1-8])[-x]([a-h][1-8])(?:=?([QRBNqrbn]))?")
# Black replies that are legal in the first moves of any game, for the misses.
SPARE_REPLIES = ["a7a6", "h7h6", "b7b6", "g7g6", "a7a5", "h7h5"]


class Engine:
    def __init__(self, binary, folder):
        self.process = subprocess.Popen([binary], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.log = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put((time.monotonic(), line.rstrip("\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, *commands):
        for command in commands:
            self.log.append("> " + command)
            self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return time.monotonic()

    def next_line(self, timeout):
        """The next output line with its arrival, or (None, None) after timeout."""
        try:
            moment, line = self.lines.get(timeout=timeout)
        except queue.Empty:
            return None, None
        if line is not None:
            self.log.append(line)
        return moment, line

    def until(self, pattern, timeout):
        """The lines up to and with the first matching one, and its arrival."""
        seen = []
        end = time.monotonic() + timeout
        while True:
            moment, line = self.next_line(max(0.0, end - time.monotonic()))
            if line is None:
                raise Failure("no line matching %r within %.1f s" % (pattern, timeout))
            seen.append(line)
            if re.match(pattern, line):
                return seen, moment

    def quiet_for(self, seconds):
        """The lines printed during the next seconds."""
        seen = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            _, line = self.next_line(max(0.0, end - time.monotonic()))
            if line is not None:
                seen.append(line)
        return seen

    def close(self):
        try:
            self.send("quit")
            self.process.wait(timeout=10)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


class Failure(Exception):
    pass


def Coordinates(text, black):
    """A move of a thinking line (Ng8-f6, e7-e5, O-O) as the GUI sends it."""
    if text.startswith("O-O"):
        rank = "8" if black else "1"
        return "e%sc%s" % (rank, rank) if text.startswith("O-O-O") else "e%sg%s" % (rank, rank)
    match = MOVE_TEXT.match(text)
    if not match:
        raise Failure("cannot read the move %r" % text)
    return match.group(1) + match.group(2) + (match.group(3) or "").lower()


def Thinking(lines):
    return [m for m in (THINKING.match(line) for line in lines) if m]


def StartGame(engine, hard):
    engine.send("xboard", "protover 2", "new", "post", "st 1")
    if hard:
        engine.send("hard")
    engine.send("go")
    Moved(engine, 20)


def Moved(engine, timeout):
    """The lines up to the engine's move and its arrival; the report that
    follows the move (board, score) is read too."""
    seen, moment = engine.until(r"^move ", timeout)
    engine.until(r"^best move score", 5)
    return seen, moment


def OwnLines(lines, hint):
    """The thinking lines that are not the ponder search's (a ponder search
    cut short may still show its line)."""
    return [m for m in Thinking(lines) if m.group(5) != hint]


def PonderLines(engine, seconds):
    """The thinking lines of the ponder search during the next seconds."""
    lines = Thinking(engine.quiet_for(seconds))
    if not lines:
        raise Failure("no thinking line while pondering")
    hint = lines[0].group(5)
    for line in lines:
        if line.group(5) != hint:
            raise Failure("a ponder line does not start with the reply %s: %r" % (hint, line.group(0)))
    return lines, hint


def PonderThenHit(engine, seconds):
    """Ponders for seconds, then sends the expected reply: the reply, the
    depth pondered and the seconds until the engine's move, which must come
    from the same search (no new search from depth 1)."""
    StartGame(engine, hard=True)
    lines, hint = PonderLines(engine, seconds)
    sent = engine.send("time 6000", "otim 6000", Coordinates(hint, black=True))
    seen, moved = Moved(engine, 10)
    after = OwnLines(seen, hint)
    if after and int(after[0].group(1)) <= 1:
        raise Failure("the search started again after the expected reply: %r" % after[0].group(0))
    last = (Thinking(seen) or lines)[-1]
    played = seen[-1].split()[1]
    if Coordinates(last.group(5), black=False) != played:
        raise Failure("the last thinking line %r does not begin with the move played, %s" % (last.group(0), played))
    return hint, lines[-1].group(1), moved - sent


def CaseHit(engine):
    hint, depth, taken = PonderThenHit(engine, 1.6)
    if taken > 1.0:
        raise Failure("the ponder search outlasted the second per move, yet the move took %.2f s" % taken)
    return "pondered on %s to depth %s; the move came %.2f s after it" % (hint, depth, taken)


def CaseEarlyHit(engine):
    hint, depth, taken = PonderThenHit(engine, 0.3)
    # The second of the move counts from the start of the ponder search.
    if not 0.2 <= taken <= 1.5:
        raise Failure("the move came %.2f s after the expected reply, not in the rest of its second" % taken)
    return "pondered 0.3 s on %s to depth %s; the move came %.2f s after it" % (hint, depth, taken)


def CaseMiss(engine):
    StartGame(engine, hard=True)
    _, hint = PonderLines(engine, 0.8)
    expected = Coordinates(hint, black=True)
    other = next(m for m in SPARE_REPLIES if m != expected)
    sent = engine.send(other)
    seen, moved = Moved(engine, 10)
    after = OwnLines(seen, hint)
    if not after or int(after[0].group(1)) != 1:
        raise Failure("no new search from depth 1 after another reply: %r" % (after[0].group(0) if after else None))
    if moved - sent < 0.5:
        raise Failure("the move after another reply came after %.2f s, not after its own search" % (moved - sent))
    return "pondered on %s, got %s; searched anew, moved after %.2f s" % (expected, other, moved - sent)


def CaseQuiet(engine, commands):
    engine.send("xboard", "protover 2", "new", "post", "st 1", *commands)
    engine.send("go")
    Moved(engine, 20)
    seen = engine.quiet_for(1.5)
    if seen:
        raise Failure("output while waiting for the opponent: %r" % seen[:3])
    return "silent while waiting"


def CaseNewDuringPonder(engine):
    StartGame(engine, hard=True)
    _, hint = PonderLines(engine, 0.6)
    engine.send("new", "go")
    seen, _ = Moved(engine, 10)
    first = OwnLines(seen, hint)
    if not first or int(first[0].group(1)) != 1:
        raise Failure("no search of the new game after new and go")
    return "the new game was searched from the start"


def Main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(sys.argv[1])
    cases = [("hit", CaseHit), ("early hit", CaseEarlyHit), ("miss", CaseMiss), ("easy", lambda e: CaseQuiet(e, ["hard", "easy"])),
             ("start state", lambda e: CaseQuiet(e, [])), ("new during ponder", CaseNewDuringPonder)]
    failures = 0
    for name, case in cases:
        with tempfile.TemporaryDirectory() as folder:
            engine = Engine(binary, folder)
            try:
                print("PASS %s: %s" % (name, case(engine)))
            except Failure as problem:
                failures += 1
                print("FAIL %s: %s" % (name, problem))
                print("\n".join(engine.log[-40:]))
            finally:
                engine.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(Main())
