#!/usr/bin/env python3
"""xboard's nps and the debug log, against the engine over pipes.

  nps st:     "st 1" and "nps 20000": the search uses at most 20000 nodes
              (its statistics line), and two runs search the same tree (the
              same depths, scores, node counts and move), however loaded the
              machine is; after "new" the wall clock counts again.
  nps clock:  a clock of 10 s at 10000 nodes a second: at most half of it
              in nodes, the same tree twice.
  log xboard: the settings key debug_log_file: every line read and written,
              each with its time of day, the handshake before the settings
              file was read among them; a second process appends to it.
  log uci:    the option Debug Log File starts the log on the UCI side.

usage: xboard_nps_log.py ENGINE
"""
import os
import re
import subprocess
import sys
import tempfile

STATS = re.compile(r"^(\d+) nodes \(int:")
THINKING = re.compile(r"^\s*(\d+) (-?\d+) \d+ (\d+) (.*)$")
STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d\d\d ([<>]) ?(.*)$")


def run(binary, folder, lines, ini=None):
    if ini is not None:
        with open(os.path.join(folder, "tarquen.ini"), "w") as settings:
            settings.write(ini)
    done = subprocess.run([binary], cwd=folder, input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=60)
    return done.stdout.split("\n")


def search_of(output):
    """The nodes of the statistics line, the thinking lines without their times, the move."""
    nodes = [int(m.group(1)) for m in map(STATS.match, output) if m]
    lines = [(m.group(1), m.group(2), m.group(3), m.group(4).split()) for m in map(THINKING.match, output) if m]
    moves = [line for line in output if line.startswith("move ")]
    return nodes, lines, moves


def check(failures, name, condition, detail):
    print("%s %s%s" % ("PASS" if condition else "FAIL", name, "" if condition else ": " + detail))
    if not condition:
        failures.append(name)


def nps_cases(binary, folder, failures):
    ini = "*show_hash_stats 1\n"
    st = ["xboard", "new", "post", "st 1", "nps 20000", "go", "quit"]
    first = search_of(run(binary, folder, st, ini))
    second = search_of(run(binary, folder, st, ini))
    check(failures, "nps st: at most 20000 nodes", len(first[0]) == 1 and 0 < first[0][0] <= 20000, str(first[0]))
    check(failures, "nps st: the same tree twice", first == second and first[2] != [], "%s\n%s" % (first, second))
    # A second of the wall clock searches far more than the 20,000 nodes the
    # rate would allow, in every build (the sanitizer build some 100,000).
    after_new = search_of(run(binary, folder, ["xboard", "new", "nps 20000", "new", "post", "st 1", "go", "quit"], ini))
    check(failures, "nps st: new counts the wall clock again", after_new[0] != [] and after_new[0][0] > 2 * 20000,
          str(after_new[0]))
    clock = ["xboard", "new", "post", "level 40 0:10 0", "nps 10000", "time 1000", "otim 1000", "go", "quit"]
    first = search_of(run(binary, folder, clock, ini))
    second = search_of(run(binary, folder, clock, ini))
    check(failures, "nps clock: at most half the clock in nodes", first[0] != [] and 0 < first[0][0] <= 50000,
          str(first[0]))
    check(failures, "nps clock: the same tree twice", first == second and first[2] != [], "%s\n%s" % (first, second))


def read_log(path):
    with open(path) as log:
        entries = [STAMP.match(line.rstrip("\n")) for line in log]
    return entries


def log_cases(binary, folder, failures):
    path = os.path.join(folder, "tarquen-debug.log")
    session = ["xboard", "protover 2", "accepted done", "new", "e2e4", "quit"]
    output = run(binary, folder, session, "*debug_log_file %s\n" % path)
    entries = read_log(path)
    check(failures, "log xboard: every line has its time", entries != [] and all(entries), "unstamped lines")
    read = [m.group(2) for m in entries if m and m.group(1) == "<"]
    written = [m.group(2) for m in entries if m and m.group(1) == ">"]
    check(failures, "log xboard: every line read, in order", read == session, str(read))
    sent = [line for line in output[:-1]]
    # The prompt of the start shares its line with what follows it.
    check(failures, "log xboard: every line written, in order", [w.replace("> ", "", 1) if w.startswith("> ") else w
                                                                  for w in written] ==
          [s.replace("> ", "", 1) if s.startswith("> ") else s for s in sent], "%s\n%s" % (written[:30], sent[:30]))
    check(failures, "log xboard: the engine's move is in it", any(w.startswith("move ") for w in written), "no move")
    run(binary, folder, ["xboard", "new", "quit"], "*debug_log_file %s\n" % path)
    again = read_log(path)
    starts = [m for m in again if m and m.group(1) == "<" and m.group(2) == "xboard"]
    check(failures, "log xboard: a second process appends", len(starts) == 2 and len(again) > len(entries),
          "%d starts" % len(starts))
    os.remove(os.path.join(folder, "tarquen.ini"))
    uci_path = os.path.join(folder, "uci-debug.log")
    run(binary, folder, ["uci", "setoption name Debug Log File value %s" % uci_path, "isready", "go depth 2", "quit"])
    entries = read_log(uci_path)
    read = [m.group(2) for m in entries if m and m.group(1) == "<"]
    written = [m.group(2) for m in entries if m and m.group(1) == ">"]
    check(failures, "log uci: the option starts it", read == ["isready", "go depth 2", "quit"] and "readyok" in written
          and any(w.startswith("bestmove ") for w in written), "%s %s" % (read, written[-3:]))


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        nps_cases(binary, folder, failures)
    with tempfile.TemporaryDirectory() as folder:
        log_cases(binary, folder, failures)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
