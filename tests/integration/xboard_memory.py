#!/usr/bin/env python3
"""xboard's "memory N" bounds the whole process: after "memory N", "cores"
and "new" the engine searches a few seconds, and the most it has held in
memory at any time (the resident high-water mark, VmHWM) stays within N
megabytes, for the least N that gives each table size with one thread and
with eight (their helpers' stacks and state beside the table), and for
xboard's default of 68.

usage: xboard_memory.py ENGINE
Exit status 77 (skipped) where the system does not show VmHWM.
"""
import os
import re
import subprocess
import sys
import tempfile

# (memory in MB, cores, the table's entries)
CASES = [
    (68, 1, 2097152),
    (47, 1, 2097152),
    (27, 1, 1048576),
    (54, 8, 2097152),
]
SEARCH_SECONDS = 3


def HighWaterMark(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return None


def Session(engine, megabytes, cores):
    """The table's entries and the high-water mark after a search, in bytes."""
    with tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=folder,
                                   text=True, bufsize=1)
        commands = ["xboard", "protover 2", "memory %d" % megabytes, "cores %d" % cores, "new",
                    "st %d" % SEARCH_SECONDS, "go", "force", "ping 1"]
        process.stdin.write("".join(c + "\n" for c in commands))
        process.stdin.flush()
        entries = None
        for line in process.stdout:
            match = re.match(r"Initializing transposition table \((\d+) entries", line)
            if match:
                entries = int(match.group(1))
            if line.startswith("pong 1"):
                break
        mark = HighWaterMark(process.pid)
        process.stdin.write("quit\n")
        process.stdin.close()
        process.stdout.read()
        status = process.wait(timeout=60)
        if status != 0:
            raise SystemExit("FAIL: exit status %d with memory %d" % (status, megabytes))
        return entries, mark


def Main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    if not os.path.exists("/proc/self/status") or HighWaterMark(os.getpid()) is None:
        print("SKIPPED: no VmHWM in /proc/self/status")
        sys.exit(77)
    failures = 0
    for megabytes, cores, expected in CASES:
        entries, mark = Session(os.path.abspath(sys.argv[1]), megabytes, cores)
        verdict = "ok" if entries == expected and mark <= megabytes << 20 else "FAIL"
        failures += verdict != "ok"
        print("%s: memory %d, cores %d: %s entries (expected %d), at most %.1f MB held"
              % (verdict, megabytes, cores, entries, expected, mark / 1048576.0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    Main()
