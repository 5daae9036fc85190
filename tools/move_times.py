#!/usr/bin/env python3
"""Time from the command that starts a search to the engine's move, over
fresh processes: least, median and most.

    move_times.py ENGINE RUNS uci|xboard LINE... TIMED-LINE

Each run starts ENGINE in an empty temporary folder, sends the LINEs, waits
until the engine has answered them ("isready" / "readyok" on the UCI side,
"ping" / "pong" on the xboard side), then sends TIMED-LINE and measures
until "bestmove ..." or "move ..." comes.  Lines may hold several commands
separated by ";".  Examples:

    move_times.py build/tarquen 20 uci "position startpos" "go movetime 200"
    move_times.py build/tarquen 5 xboard "xboard;new;level 0 5 0;time 29985;otim 30000" d2d4
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def Lines(arguments):
    return [part.strip() for argument in arguments for part in argument.split(";") if part.strip()]


def WaitFor(process, prefix):
    while True:
        line = process.stdout.readline()
        if not line:
            raise SystemExit("engine ended before %r" % prefix)
        if line.startswith(prefix):
            return line


def OneRun(engine, protocol, setup, timed):
    with tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen([os.path.abspath(engine)], cwd=folder, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True, bufsize=1)
        try:
            if protocol == "uci":
                sync, answer, move = ["isready"], "readyok", "bestmove "
                setup = ["uci"] + setup
            else:
                sync, answer, move = ["ping 1"], "pong 1", "move "
            process.stdin.write("".join(line + "\n" for line in setup + sync))
            process.stdin.flush()
            WaitFor(process, answer)
            process.stdin.write(timed + "\n")
            process.stdin.flush()
            started = time.monotonic()
            WaitFor(process, move)
            return (time.monotonic() - started) * 1000.0
        finally:
            process.stdin.write("quit\n")
            process.stdin.close()
            process.wait(timeout=60)


def Main():
    if len(sys.argv) < 5 or sys.argv[3] not in ("uci", "xboard"):
        raise SystemExit(__doc__)
    engine, runs, protocol = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    setup, timed = Lines(sys.argv[4:-1]), sys.argv[-1]
    times = [OneRun(engine, protocol, setup, timed) for _ in range(runs)]
    print("%s: %d runs, least %.1f ms, median %.1f ms, most %.1f ms"
          % (timed, runs, min(times), statistics.median(times), max(times)))


if __name__ == "__main__":
    Main()
