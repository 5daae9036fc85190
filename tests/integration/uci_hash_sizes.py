#!/usr/bin/env python3
"""The UCI side's large tables: Hash 1024 and 4096 are set and used, and a
table the memory cannot hold is refused with the old one kept.

For each size the engine searches the same position to the same depth with
the default table and with the large one: the large table is the one in
use when it fills far less of itself (hashfull) for about the same search,
and its fill grows from iteration to iteration.  The size shown by the next
"uci" is that of the table built.  Then, with the address space of the
process limited to 1 GB, Hash 4096 is refused with an info string, the
default table stays and still serves a search.

usage: uci_hash_sizes.py ENGINE
"""
import os
import re
import resource
import subprocess
import sys
import tempfile

POSITION = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"
DEPTH = 8


def Session(engine, commands, limit=None):
    """Sends the commands (then end of input) and returns the output lines."""
    def Limit():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([engine], input="".join(c + "\n" for c in commands), cwd=folder,
                                capture_output=True, text=True, timeout=600, preexec_fn=Limit)
    if result.returncode != 0:
        raise SystemExit("FAIL: exit status %d\n%s" % (result.returncode, result.stdout[-3000:]))
    return result.stdout.splitlines()


def Hashfulls(lines):
    return [int(m.group(1)) for m in (re.search(r"^info depth \d+ .*hashfull (\d+)", l) for l in lines) if m]


def ShownSize(lines):
    sizes = [int(m.group(1)) for m in (re.match(r"option name Hash type spin default (\d+)", l) for l in lines) if m]
    return sizes[-1]


def Search(engine, megabytes):
    commands = ["uci"]
    if megabytes is not None:
        commands += ["setoption name Hash value %d" % megabytes]
    commands += ["isready", POSITION, "go depth %d" % DEPTH, "isready", "uci"]
    lines = Session(engine, commands)
    if not any(l.startswith("bestmove ") for l in lines):
        raise SystemExit("FAIL: no bestmove with Hash %s" % megabytes)
    return Hashfulls(lines), ShownSize(lines), lines


def Main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    engine = os.path.abspath(sys.argv[1])
    failures = 0
    small, defaultSize, _ = Search(engine, None)
    print("default table (%d MB): hashfull %s" % (defaultSize, small))
    for megabytes, shown in ((1024, 640), (4096, 2560)):
        fills, size, lines = Search(engine, megabytes)
        print("Hash %d (%d MB built): hashfull %s" % (megabytes, size, fills))
        problems = []
        if size != shown:
            problems.append("the next uci shows %d MB, not %d" % (size, shown))
        if any(b < a for a, b in zip(fills, fills[1:])) or fills[-1] <= fills[0]:
            problems.append("hashfull does not grow")
        if fills[-1] * 4 > small[-1]:
            problems.append("the large table fills %d, the default one %d: not the large table" % (fills[-1], small[-1]))
        for problem in problems:
            print("FAIL: Hash %d: %s" % (megabytes, problem))
        failures += len(problems)

    lines = Session(engine, ["uci", "setoption name Hash value 4096", "isready", POSITION, "go depth 4", "isready",
                             "uci"], limit=1 << 30)
    refusal = "info string no memory for a table of 2560 MB; the table of %d MB stays" % defaultSize
    print("limited to 1 GB: %s" % ("refused" if refusal in lines else "not refused"))
    if refusal not in lines:
        print("FAIL: no refusal in:\n" + "\n".join(lines[-30:]))
        failures += 1
    elif lines.index(refusal) > lines.index("readyok"):
        print("FAIL: the refusal comes after readyok")
        failures += 1
    if not any(l.startswith("bestmove ") for l in lines) or ShownSize(lines) != defaultSize:
        print("FAIL: the default table did not stay in use")
        failures += 1
    print("%s" % ("PASS" if failures == 0 else "%d failures" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(Main())
