#!/usr/bin/env python3
"""A long game in one engine process.

    long_game.py ENGINE LONG_GAME_FILE

1. The game of the file (a few hundred plies) entered in force mode.
2. "undo" back to the start: one "Undoing" line per ply, the moves in
   reverse order.
3. The same game forward again, then 40 plies of the engine through "go".
4. Back to the start, 200 plies of the engine through "go", back to the
   start again, and 100 plies through "go" forward again.
Nothing may be rejected or reported as an error, the engine must answer a
final "ping", and it must end with both allocation counters 0, exit status
0 and an empty error stream (the sanitizers report there).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def coordinate(text):
    """A move text of the history (" e2-e4 ", "Ng1-f3", " e4xd5 ", " e7-e8Q")
    in the coordinate form without promotion letter; castling ("  O-O  ",
    " 0-0-0 ") stays a castling word, as the text does not name the side."""
    text = text.strip()
    if text in ("O-O", "0-0"):
        return "O-O"
    if text in ("O-O-O", "0-0-0"):
        return "O-O-O"
    if text and text[0] in "KQRBN" and len(text) > 5:
        text = text[1:]
    return engine_move(text.replace("-", "").replace("x", "")[:4])


def engine_move(text):
    """The engine's move line ("e2e4", "e7e8q", "e1g1") in the same form as
    coordinate() gives: the steps of castling become castling words (on both
    sides of the comparison, so another piece's e1g1 still compares equal)."""
    if text in ("e1g1", "e8g8"):
        return "O-O"
    if text in ("e1c1", "e8c8"):
        return "O-O-O"
    return text[:4]


def main(engine, fixture):
    with open(fixture) as handle:
        moves = [line.strip() for line in handle if line.strip() and not line.startswith("#")]
    lines = ["xboard", "new", "force"] + moves + ["undo 1000"] + moves
    lines += ["sd 2"] + ["go"] * 40 + ["force", "undo 1000"]
    lines += ["go"] * 200 + ["force", "undo 1000"]
    lines += ["go"] * 100 + ["force", "ping 4711"]
    workdir = tempfile.mkdtemp(prefix="tarquen-long-game-")
    try:
        result = subprocess.run([os.path.abspath(engine)], cwd=workdir, capture_output=True, timeout=1200,
                                input=("\n".join(lines) + "\n").encode())
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    output = result.stdout.decode("latin-1")
    problems = []

    # The output in its phases, split at the "undo" passes.
    undo_runs = []
    current = None
    engine_moves = [[]]
    for line in output.split("\n"):
        match = re.match(r"Undoing move \d+\.(?:\.\.)?(.{7})$", line)
        if match:
            if current is None:
                current = []
                undo_runs.append(current)
            current.append(coordinate(match.group(1)))
            continue
        if current is not None:
            current = None
            engine_moves.append([])
        match = re.match(r"move ([a-h][1-8][a-h][1-8][qrbn]?)$", line)
        if match:
            engine_moves[-1].append(engine_move(match.group(1)))
        if re.match(r"(Error|ERROR|Illegal)", line):
            problems.append("engine said: " + line)

    if len(undo_runs) != 3:
        problems.append("%d undo passes seen, 3 expected" % len(undo_runs))
    else:
        entered = [m[:4] for m in moves]
        if undo_runs[0] != entered[::-1]:
            problems.append("first undo pass: %d plies, not the %d entered ones in reverse"
                            % (len(undo_runs[0]), len(entered)))
        if undo_runs[1] != (entered + engine_moves[1])[::-1]:
            problems.append("second undo pass does not take back the game and the engine's %d moves"
                            % len(engine_moves[1]))
        if undo_runs[2] != engine_moves[2][::-1]:
            problems.append("third undo pass does not take back the engine's %d moves" % len(engine_moves[2]))
    played = [len(m) for m in engine_moves]
    if len(played) != 4 or played[1] < 20 or played[2] < 100 or played[3] < 50:
        problems.append("engine moves per go phase: %s" % played)
    if "\npong 4711\n" not in output:
        problems.append("no answer to the final ping")
    tail = [line for line in output.split("\n") if line.strip()][-2:]
    if tail != ["Allocated move lists: 0", "Allocated path moves: 0"]:
        problems.append("end of output: %r" % tail)
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    if result.stderr.strip():
        problems.append("error stream: " + result.stderr.decode("latin-1")[:3000])

    print("entered %d plies; engine plies per go phase %s; undo passes %s"
          % (len(moves), played[1:], [len(run) for run in undo_runs]))
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
